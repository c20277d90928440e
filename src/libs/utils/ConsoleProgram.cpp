#include "utils/ConsoleProgram.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <new>

#include "platform/PendingFiles.h"

namespace {

const char* const kOutOfMemory = "ERROR: Out of memory.";

void writeClosing(const ClosingText& closing, const char* what) {
  try {
    if (closing.errorToStderr && what != nullptr) std::cerr << what << std::endl;
    if (!closing.text.empty()) std::cout << closing.text << std::endl;
  } catch (...) {
    // A console that cannot be written to cannot be told either.
  }
}

}  // namespace

int runConsoleProgram(const ClosingText& closing, const std::function<int()>& run) {
  std::setlocale(LC_ALL, "C");
  platform::PendingFiles::removeOnSignals();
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
