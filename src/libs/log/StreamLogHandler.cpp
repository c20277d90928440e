/*
 * Formats log messages as text on one stream, which the handler may own. Both write calls drop
 * messages below minLevel or meant for a stream gone bad, and the one with an origin hands over to
 * the other unless locations are shown. lastLevel carries over from call to call to place the
 * empty lines. setStream resets it together with the filter and the location setting, so options
 * have to be set after the stream.
 */
#include "log/StreamLogHandler.h"

#include <charconv>
#include <stdexcept>

#include "exceptions/Assert.h"
#include "log/Log.h"
#include "log/LogLineWrite.h"
#include "platform/FailureReason.h"
#include "platform/TextOutputFile.h"

namespace {

// Line numbers are written without the stream's locale, which a host
// process may have set to group digits.
std::string decimal(int value) {
  // Room for the longest 32-bit value, -2147483648, at 11 characters; to_chars adds no terminator,
  // so result.ptr marks the end.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

StreamLogHandler::StreamLogHandler()
    : showLocation(false), minLevel(LOG_CONFIG), lastLevel(LOG_PROGRESS), out(nullptr), ownsStream(false) {}

StreamLogHandler::StreamLogHandler(std::ostream* stream, bool takeOwnership) : StreamLogHandler() {
  // If this throws, the destructor still runs, as the delegated constructor has finished;
  // ownsStream is still false then, so a refused stream is not deleted twice.
  setStream(stream, takeOwnership);
}

StreamLogHandler::StreamLogHandler(const std::string& path) : StreamLogHandler() {
  // A log is written where it stands: one cut short still tells what happened.
  platform::TextOutputFile* file =
      new platform::TextOutputFile(path, std::ios::out | std::ios::trunc, platform::Placement::kInPlace);
  if (!file->good()) {
    // Read before the delete, since the file object holds the reason.
    const int reason = file->error();
    delete file;
    throw std::invalid_argument(platform::withReason("File could not be created: " + path, reason));
  }
  setStream(file, true);
}

StreamLogHandler::~StreamLogHandler() {
  if (ownsStream) delete out;
}

void StreamLogHandler::setStream(std::ostream* handlerStream, bool takeOwnership) {
  CORVANE_ASSERT(handlerStream != nullptr);
  if (!handlerStream->good()) {
    if (takeOwnership) delete handlerStream;
    throw std::invalid_argument("Log's output stream is not good.");
  }
  // A stream this handler owned before would otherwise never be closed.
  if (ownsStream && out != handlerStream) delete out;
  showLocation = false;
  minLevel = LOG_CONFIG;
  lastLevel = LOG_PROGRESS;
  out = handlerStream;
  ownsStream = takeOwnership;
}

bool StreamLogHandler::canWrite() const {
  CORVANE_ASSERT(out != nullptr);
  return out->good();
}

void StreamLogHandler::separateLevel(int level) {
  // A first message at LOG_PROGRESS, the starting lastLevel, gets no empty line before it; a first
  // LOG_ERROR does.
  if (level != lastLevel) *out << '\n';
}

void StreamLogHandler::write(int level, std::string message) {
  if (!canWrite() || level < minLevel) return;
  writeLogLine(*out, [&] {
    separateLevel(level);
    if (level == LOG_ERROR) *out << "ERROR: ";
    *out << message << std::endl;
  });
  lastLevel = level;
}

void StreamLogHandler::write(int level, std::string message, std::string file, int line) {
  if (!canWrite() || level < minLevel) return;
  if (!showLocation) {
    write(level, std::move(message));
    return;
  }
  writeLogLine(*out, [&] {
    separateLevel(level);
    if (level == LOG_ERROR) {
      *out << "ERROR: " << message << '\n' << "       file: " << file << " line: " << decimal(line) << std::endl;
    } else {
      *out << message << std::endl;
    }
  });
  lastLevel = level;
}
