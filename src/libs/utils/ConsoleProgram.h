// The frame of every console program's main: the C locale, the program's
// run, and the program's own closing text and status when an error escapes
// it. A run ends early (help shown, an argument refused, standard input
// ended) by throwing ProgramEnd, which the frame turns into the exit status.
#ifndef CORVANE_UTILS_CONSOLEPROGRAM_H
#define CORVANE_UTILS_CONSOLEPROGRAM_H

#include <functional>
#include <string>

// Ends a console program's run with `status` once it has said why.
struct ProgramEnd {
  int status;
};

// What a program writes when an error it did not expect ends its run.
struct ClosingText {
  // Written to standard output, then a line end; nothing when empty. A text
  // that starts on a fresh line holds its own leading line end.
  std::string text;
  // The error's own text (what()) on standard error first.
  bool errorToStderr;
  int status;
};

// Sets the C locale for the whole process (no output may follow a locale
// the environment hands the program) and has a stopped run remove the
// temporaries of its unfinished outputs; then returns what `run` returns, the
// status of a ProgramEnd it throws, 1 after "ERROR: Out of memory." when
// memory ran out, or `closing.status` after writing the closing text for
// anything else. Last, standard output is flushed and checked: when what was
// written to it did not all reach it, "ERROR: Standard output could not be
// written" and the system's reason go to standard error and a status of 0
// becomes 1.
int runConsoleProgram(const ClosingText& closing, const std::function<int()>& run);

#endif
