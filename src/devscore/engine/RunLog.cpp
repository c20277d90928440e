#include "devscore/engine/RunLog.h"

#include <stdexcept>

#include "log/Log.h"
#include "log/StreamLogHandler.h"

bool addRunLog(const std::string& firstInput) {
  try {
    Log::getInstance().addHandler(new StreamLogHandler(firstInput + ".log"));
    return true;
  } catch (const std::invalid_argument& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    return false;
  }
}
