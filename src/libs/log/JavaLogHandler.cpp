#include "log/JavaLogHandler.h"

#include <stdexcept>

#include "log/LogLineWrite.h"
#include "platform/FailureReason.h"

namespace {

const char* prefixOf(int level) {
  switch (level) {
    case 2: return "c ";
    case 4: return "w ";
    case 5: return "e ";
    default: return "i ";  // progress and information alike
  }
}

}  // namespace

JavaLogHandler::JavaLogHandler(const std::string& path)
    : out(path, std::ios::out | std::ios::trunc, platform::Placement::kInPlace) {
  if (!out.good()) throw std::invalid_argument(platform::withReason("Failed to open file: " + path + " ", out.error()));
}

JavaLogHandler::~JavaLogHandler() { out.close(); }

void JavaLogHandler::write(int level, std::string message, std::string /*file*/, int /*line*/) {
  write(level, std::move(message));
}

void JavaLogHandler::write(int level, std::string message) {
  // A file that went bad (full disk) loses the line; the run goes on.
  if (!out.good()) return;
  writeLogLine(out, [&] {
    out << prefixOf(level) << message << '\n';
    out.flush();
  });
}
