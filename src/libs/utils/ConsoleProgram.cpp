#include "utils/ConsoleProgram.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "platform/ConsoleOutput.h"
#include "platform/PendingFiles.h"

namespace {

const char* const kOutOfMemory = "ERROR: Out of memory.";
const char* const kConsoleNotWritten = "ERROR: Standard output could not be written";

void writeClosing(const ClosingText& closing, const char* what) {
  try {
    if (closing.errorToStderr && what != nullptr) std::cerr << what << std::endl;
    if (!closing.text.empty()) std::cout << closing.text << std::endl;
  } catch (...) {
    // A console that cannot be written to cannot be told either.
  }
}

// The status of the run itself, its closing text written where one is due.
int statusOfRun(const ClosingText& closing, const std::function<int()>& run) {
  try {
    return run();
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

int runConsoleProgram(const ClosingText& closing, const std::function<int()>& run) {
  std::setlocale(LC_ALL, "C");
  platform::PendingFiles::removeOnSignals();
  platform::watchStandardOutput();
  return withConsoleChecked(statusOfRun(closing, run));
}
