// What every bridge call does around its engine: the system log and a handler
// on the call's log exchange file for the life of the session, and the log
// emptied when the session ends (by the call's frame when an error ends it),
// so that no handler of one call outlives it. Bridges whose engine keeps an
// option parser read their option exchange file through it here; the others
// use readKeyValueOptions.
#ifndef CORVANE_BRIDGE_BRIDGESESSION_H
#define CORVANE_BRIDGE_BRIDGESESSION_H

#include <string>

class ArgumentParser;

class BridgeSession {
 public:
  // Adds the system-log handler (one warning on standard error when it
  // cannot be had) and a JavaLogHandler on `logExchangeFile`, which throws
  // std::invalid_argument when that file cannot be created.
  explicit BridgeSession(const std::string& logExchangeFile);
  // Empties the log, unless an error is leaving the session: that error is
  // the call frame's (runBridgeCall) to log before it empties the log.
  // Never throws.
  ~BridgeSession();

  BridgeSession(const BridgeSession&) = delete;
  BridgeSession& operator=(const BridgeSession&) = delete;

  // The options library's syntax, into `parser`: a UTF-8 byte-order mark is
  // skipped, and a name the parser has not registered ends the reading with
  // the library's error. Unlike the parser's own file reading, a file that
  // does not open throws file_open_error: the host writes the file before
  // every call, so its absence means the call is not what was meant.
  void readParserOptions(const std::string& optionFile, ArgumentParser& parser) const;

 private:
  int exceptionsAtStart;
};

#endif
