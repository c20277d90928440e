// A log handler that writes lines to a stream: the console, or a log file
// created for one input. Writes levels 2 to 5 unless told otherwise, puts an
// empty line before a change of level and flushes every line.
#ifndef CORVANE_LOG_STREAMLOGHANDLER_H
#define CORVANE_LOG_STREAMLOGHANDLER_H

#include <ostream>
#include <string>

#include "log/LogHandler.h"

class StreamLogHandler : public LogHandler {
 public:
  // No stream yet; setStream must follow before anything is written.
  StreamLogHandler();

  // Writes to `stream`, deleting it at the end when `takeOwnership` is set.
  StreamLogHandler(std::ostream* stream, bool takeOwnership);

  // Creates (or empties) the file at `path`; lines end in CR LF on disk.
  // std::invalid_argument "File could not be created: " + path otherwise.
  explicit StreamLogHandler(const std::string& path);

  ~StreamLogHandler() override;

  StreamLogHandler(const StreamLogHandler&) = delete;
  StreamLogHandler& operator=(const StreamLogHandler&) = delete;

  // Resets the handler to write levels 2 to 5 without location lines. A stream
  // that is not good is refused with std::invalid_argument (and deleted when
  // ownership was passed).
  void setStream(std::ostream* handlerStream, bool takeOwnership);

  void setShowLocation(bool show) { showLocation = show; }
  void setMinLevel(int level) { minLevel = level; }

  void write(int level, std::string message, std::string file, int line) override;
  void write(int level, std::string message) override;

 private:
  // A stream that has gone bad (full disk, closed console) takes no more
  // lines; logging must never stop the program.
  bool canWrite() const;
  void separateLevel(int level);

  bool showLocation;
  int minLevel;
  int lastLevel;
  std::ostream* out;
  bool ownsStream;
};

#endif
