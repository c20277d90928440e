#include "bridge/BridgeCall.h"

#include <new>
#include <sstream>

#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"

namespace {

void clearLog() noexcept {
  try {
    Log::getInstance().clear();
  } catch (...) {
  }
}

}  // namespace

int runBridgeCall(const std::function<void()>& run) {
  try {
    run();
    // A run normally empties the log itself; this makes sure of it.
    clearLog();
    return 0;
  } catch (const io_error& e) {
    try {
      CORVANE_LOG(LOG_ERROR, e);
    } catch (...) {
    }
  } catch (const std::bad_alloc&) {
    try {
      CORVANE_LOG(LOG_ERROR, "Out of memory.");
    } catch (...) {
    }
  } catch (...) {
  }
  clearLog();
  return 1;
}
