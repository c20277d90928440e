#include "utils/ConsoleProgram.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "platform/ConsoleOutput.h"
#include "platform/PendingFiles.h"
#include "platform/StandardDescriptors.h"

namespace {

const char* const kOutOfMemory = "ERROR: Out of memory.";
const char* const kConsoleNotWritten = "ERROR: Standard output could not be written";

// What a program needs free as it starts. The C++ runtime sets aside room for
// the errors thrown when memory runs out (some 70 KB) while the libraries set
// themselves up; where that failed, the first std::bad_alloc aborts the
// process, and a library's own set-up may be what throws it.
const std::size_t kRoomToStart = std::size_t(1) << 20;

// Runs before any library the program loads sets itself up: the standard
// descriptors are held before anything opens a file, and a program without
// room to start ends here, saying so, before any set-up can abort it.
void startConsoleProgram(int, char**, char**) {
  platform::holdClosedStandardDescriptors();
  void* const room = std::malloc(kRoomToStart);
  if (room != nullptr) {
    std::free(room);
    return;
  }
  // Written as the frame writes it, with nothing that could allocate.
  if (::write(STDOUT_FILENO, kOutOfMemory, std::strlen(kOutOfMemory)) >= 0) {
    const ssize_t ended = ::write(STDOUT_FILENO, "\n", 1);
    (void)ended;
  }
  ::_exit(1);
}

// Called by the loader before the initialisers of every library, in each
// program that runs the console frame.
__attribute__((section(".preinit_array"), used)) void (*const kStart)(int, char**, char**) = startConsoleProgram;

void writeClosing(const ClosingText& closing, const char* what) {
  try {
    if (closing.errorToStderr && what != nullptr) std::cerr << what << std::endl;
    if (closing.text != nullptr && closing.text[0] != '\0') std::cout << closing.text << std::endl;
  } catch (...) {
    // A console that cannot be written to cannot be told either.
  }
}

// The status of the run itself, its closing text written where one is due.
int statusOfRun(const ClosingText& closing, int (*call)(const void*), const void* run) {
  try {
    return call(run);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const std::bad_alloc&) {
    // Whatever the program's own closing says, a run that ran out of memory
    // did not finish.
    writeClosing(ClosingText{kOutOfMemory, false, 1}, nullptr);
    return 1;
  } catch (const std::exception& e) {
    writeClosing(closing, e.what());
  } catch (...) {
    writeClosing(closing, nullptr);
  }
  return closing.status;
}

// A console that did not take what the run wrote (a full disk, /dev/full)
// fails the run: its results, or its account of what went wrong, are lost.
int withConsoleChecked(int status) {
  std::string reason;
  if (platform::flushStandardOutput(reason)) return status;
  try {
    std::cerr << kConsoleNotWritten << (reason.empty() ? "." : ": " + reason + ".") << std::endl;
  } catch (...) {
    // Standard error cannot be told either.
  }
  return status != 0 ? status : 1;
}

}  // namespace

namespace console_frame {

int runFramed(const ClosingText& closing, int (*call)(const void* run), const void* run) {
  std::setlocale(LC_ALL, "C");
  try {
    platform::PendingFiles::removeOnSignals();
    platform::watchStandardOutput();
  } catch (const std::bad_alloc&) {
    writeClosing(ClosingText{kOutOfMemory, false, 1}, nullptr);
    return withConsoleChecked(1);
  }
  return withConsoleChecked(statusOfRun(closing, call, run));
}

}  // namespace console_frame
