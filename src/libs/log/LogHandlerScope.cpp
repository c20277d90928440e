#include "log/LogHandlerScope.h"

#include <memory>

#include "log/Log.h"
#include "log/LogHandler.h"

LogHandlerScope::LogHandlerScope(LogHandler* handler) : handler(handler) {
  std::unique_ptr<LogHandler> owned(handler);
  Log::getInstance().addHandler(handler);
  owned.release();
}

LogHandlerScope::~LogHandlerScope() {
  // The log owns the handler now; only a handler it still holds may be removed.
  Log& log = Log::getInstance();
  if (log.hasHandler(handler)) {
    try {
      log.removeHandler(handler);
    } catch (...) {
    }
  }
}
