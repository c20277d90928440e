// The frame of every console program's main: the C locale, the program's
// run, and the program's own closing text and status when an error escapes
// it. A run ends early (help shown, an argument refused, standard input
// ended) by throwing ProgramEnd, which the frame turns into the exit status.
#ifndef CORVANE_UTILS_CONSOLEPROGRAM_H
#define CORVANE_UTILS_CONSOLEPROGRAM_H

#include <type_traits>

// Ends a console program's run with `status` once it has said why.
struct ProgramEnd {
  int status;
};

// What a program writes when an error it did not expect ends its run.
struct ClosingText {
  // Written to standard output, then a line end; nothing when empty. A text
  // that starts on a fresh line holds its own leading line end. A literal:
  // nothing is allocated before the frame has seen that memory allows it.
  const char* text;
  // The error's own text (what()) on standard error first.
  bool errorToStderr;
  int status;
};

namespace console_frame {
int runFramed(const ClosingText& closing, int (*call)(const void* run), const void* run);
}  // namespace console_frame

// A program that runs the frame, before any library it loads sets itself up,
// holds a standard descriptor that was closed with /dev/null, so that no file
// of the run takes its place, and ends with "ERROR: Out of memory." and 1
// when memory leaves no room for its start (a thrown error would find none
// either, and the process would abort). The frame sets the C locale for the whole process (no output
// may follow a locale the environment hands the program) and has a stopped
// run remove the temporaries of its unfinished outputs; then returns what
// `run` (any callable returning int, called once) returns, the
// status of a ProgramEnd it throws, 1 after "ERROR: Out of memory." when
// memory ran out, or `closing.status` after writing the closing text for
// anything else. Last, standard output is flushed and checked: when what was
// written to it did not all reach it, "ERROR: Standard output could not be
// written" and the system's reason go to standard error and a status of 0
// becomes 1; the same when standard output was closed at start and the run
// wrote to it.
template <typename Run>
int runConsoleProgram(const ClosingText& closing, const Run& run) {
  // Called through a plain function: wrapping `run` could allocate before
  // the frame has looked at memory.
  return console_frame::runFramed(
      closing, [](const void* callable) -> int { return (*static_cast<const Run*>(callable))(); }, &run);
}

#endif
