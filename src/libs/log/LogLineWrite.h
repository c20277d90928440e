// How a log handler writes a line to its stream: memory that runs out on the
// way passes on as std::bad_alloc, as it does everywhere (a line lost to it
// must not pass for one written), while a stream that fails for any other
// reason (a full disk, a closed console) only takes no more lines: logging
// never stops a program.
#ifndef CORVANE_LOG_LOGLINEWRITE_H
#define CORVANE_LOG_LOGLINEWRITE_H

#include <ios>
#include <ostream>

#include "utils/StreamFunc.h"

template <class Write>
void writeLogLine(std::ostream& out, Write write) {
  // The stream's own failure is thrown, and dropped here; an error from
  // inside its buffer (memory) is thrown as it is and passes on.
  const ThrowWhenBadScope loud(out);
  try {
    write();
  } catch (const std::ios_base::failure&) {
  }
}

#endif
