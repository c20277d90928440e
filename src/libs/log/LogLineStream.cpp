/*
 * Gathers the characters put into the stream in one string until a newline, or the stream's
 * destruction, turns them into one log call.
 */
#include "log/LogLineStream.h"

#include <locale>

#include "log/Log.h"

LogLineStream::LogLineStream(int level) : std::ostream(nullptr), lines(level) {
  // The base starts without a buffer because the member lines is constructed after it; attaching
  // it here also clears the bad state the null buffer left.
  rdbuf(&lines);
  // Numbers read the same whatever locale a host process has set.
  imbue(std::locale::classic());
}

LogLineStream::~LogLineStream() { lines.finish(); }

LogLineStream::Lines::int_type LogLineStream::Lines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch == '\n') {
    emit();
  } else {
    line.push_back(ch);
  }
  return c;
}

void LogLineStream::Lines::finish() {
  try {
    emit();
  } catch (...) {
  }
}

void LogLineStream::Lines::emit() {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty()) CORVANE_LOG(level, line);
  line.clear();
}
