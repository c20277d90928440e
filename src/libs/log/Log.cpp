/*
 * Passes each message to the installed handlers, whose pointers the log owns from addHandler until
 * removal or clear. Text built by the logging macro enters through logMessage, the level shortcuts
 * call write directly, and one lock covers both routes.
 */
#include "log/Log.h"

#include <algorithm>
#include <stdexcept>

#include "exceptions/Assert.h"
#include "log/LogHandler.h"

Log* Log::instance = nullptr;

Log& Log::getInstance() {
  // Never deleted: handlers may still log while static objects are torn down.
  if (instance == nullptr) instance = new Log();
  return *instance;
}

// Still null here, since getInstance assigns the pointer only after construction; a second Log
// would abort.
Log::Log() { CORVANE_ASSERT(instance == NULL); }

Log::~Log() { clear(); }

void Log::addHandler(LogHandler* handler) {
  // A pointer listed twice would be deleted twice by clear.
  if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) {
    throw std::invalid_argument("Handler already exists in the logger.");
  }
  handlers.push_back(handler);
}

void Log::removeHandler(LogHandler* handler) {
  auto found = std::find(handlers.begin(), handlers.end(), handler);
  if (found == handlers.end()) {
    throw std::invalid_argument("Can't remove handler which was not registred.");
  }
  // Unlisted before deletion, so a message logged from the handler's destructor cannot reach it.
  handlers.erase(found);
  delete handler;
}

bool Log::hasHandler(const LogHandler* handler) const {
  return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

void Log::clear() {
  // Take the list first, so a handler that logs while it is destroyed finds
  // no half-deleted entries.
  std::vector<LogHandler*> removed;
  removed.swap(handlers);
  for (LogHandler* handler : removed) delete handler;
}

void Log::write(int level, const std::string& message, const std::string& file, int line) {
  std::lock_guard<std::recursive_mutex> lock(writing);
  for (LogHandler* handler : handlers) handler->write(level, message, file, line);
}

void Log::write(int level, const std::string& message) {
  std::lock_guard<std::recursive_mutex> lock(writing);
  for (LogHandler* handler : handlers) handler->write(level, message);
}

void logMessage(int level, std::ostream& message, const std::string& file, int line) {
  std::stringstream* text = dynamic_cast<std::stringstream*>(&message);
  CORVANE_ASSERT(text != nullptr);
  Log::getInstance().write(level, text->str(), file, line);
}

void logMessage(int level, std::ostream&& message, const std::string& file, int line) {
  // The named parameter is an lvalue, so this picks the other overload instead of calling itself.
  logMessage(level, message, file, line);
}
