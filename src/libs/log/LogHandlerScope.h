// Keeps a log handler installed for the life of a scope: added to the log on
// construction, removed (and so deleted) when the scope ends, also when an
// exception leaves it. Per-file and per-run logs use it.
#ifndef CORVANE_LOG_LOGHANDLERSCOPE_H
#define CORVANE_LOG_LOGHANDLERSCOPE_H

class LogHandler;

class LogHandlerScope {
 public:
  // Takes ownership of the handler at once; when the log refuses it, it is
  // deleted and the log's error passes on.
  explicit LogHandlerScope(LogHandler* handler);
  // Removes the handler unless the log was cleared meanwhile. Never throws.
  ~LogHandlerScope();

  LogHandlerScope(const LogHandlerScope&) = delete;
  LogHandlerScope& operator=(const LogHandlerScope&) = delete;

  LogHandler* get() const { return handler; }

 private:
  LogHandler* handler;
};

#endif
