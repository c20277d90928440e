#include "log/SystemLogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "platform/FileLock.h"

namespace {

// Logs never emptied before the process ends (a program that ends on its
// help text, say) still get the lines that waited: written at exit.
std::mutex liveLock;
SystemLogFile* live = nullptr;

void finishAtExit() {
  const std::lock_guard<std::mutex> guard(liveLock);
  try {
    if (live != nullptr) live->finish();
  } catch (...) {
    // The log cannot stop the program, least of all at its end.
  }
}

void registerLive(SystemLogFile* log) {
  static const bool registered = std::atexit(finishAtExit) == 0;
  (void)registered;
  const std::lock_guard<std::mutex> guard(liveLock);
  live = log;
}

void unregisterLive(SystemLogFile* log) {
  const std::lock_guard<std::mutex> guard(liveLock);
  if (live == log) live = nullptr;
}

// The log is there, or made now. An existing log is reached through a link
// as any file is; a new one is made only at the path itself (O_EXCL creates
// nothing through a link), so that a link to nothing never has a run make
// the file it names. Never blocks on a FIFO put there meanwhile.
bool logFileExists(const std::string& path) {
  const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int descriptor = ::open(path.c_str(), flags);
  if (descriptor < 0 && errno == ENOENT) descriptor = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

}  // namespace

SystemLogFile::SystemLogFile(const std::string& path) : path(path), refused(false), compared(0) {
  if (open()) registerLive(this);
}

SystemLogFile::~SystemLogFile() {
  unregisterLive(this);
  try {
    finish();
  } catch (...) {
    // The log cannot stop the program, least of all at its end.
  }
}

bool SystemLogFile::open() {
  if (!logFileExists(path)) return false;
  // Appended to, every flushed line in one write, so the lines of runs that
  // share the log never mix.
  std::unique_ptr<platform::TextOutputFile> fresh(
      new platform::TextOutputFile(path, std::ios::out | std::ios::app, platform::Placement::kInPlace));
  const platform::PathIdentity id = platform::identityOf(path);
  if (!fresh->good() || !id.exists) return false;
  file.swap(fresh);
  opened = id;
  // A new file: every file of the run is compared with it again.
  compared = 0;
  return true;
}

void SystemLogFile::reopenWhenMoved() {
  const platform::PathIdentity now = platform::identityOf(path);
  if (now.exists && now.device == opened.device && now.inode == opened.inode) return;
  // Under the lock, as at the start: the run that moved the log aside has
  // made the new one by the time it lets go.
  const platform::FileLock lock(path + ".lock");
  // A log that does not open again takes the lines where it was.
  open();
}

bool SystemLogFile::writeWaiting() {
  if (refused || file == nullptr) {
    waiting.clear();
    return true;
  }
  if (waiting.empty()) return true;
  reopenWhenMoved();
  const std::string runFile = platform::RunFiles::firstOf(opened, compared);
  if (!runFile.empty()) {
    refused = true;
    waiting.clear();
    file.reset();
    std::cerr << "Warning: the system log is a file this run reads or writes (" << runFile
              << "), so the run does not write it: " << path << std::endl;
    return true;
  }
  file->write(waiting.data(), static_cast<std::streamsize>(waiting.size()));
  waiting.clear();
  file->flush();
  return file->good();
}

void SystemLogFile::finish() {
  writeWaiting();
}

SystemLogFile::int_type SystemLogFile::overflow(int_type ch) {
  if (!traits_type::eq_int_type(ch, traits_type::eof())) waiting.push_back(traits_type::to_char_type(ch));
  return traits_type::not_eof(ch);
}

std::streamsize SystemLogFile::xsputn(const char* data, std::streamsize size) {
  waiting.append(data, static_cast<std::size_t>(size));
  return size;
}

int SystemLogFile::sync() {
  // Until the run has named its files any of them might be the log.
  if (!refused && !platform::RunFiles::completed()) return 0;
  return writeWaiting() ? 0 : -1;
}
