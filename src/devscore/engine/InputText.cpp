#include "devscore/engine/InputText.h"

#include <algorithm>
#include <ostream>

#include "text/Utf8Stream.h"

InputText::InputText(const std::string& path) : in(&source) {
  Sink sink(text);
  std::ostream out(&sink);
  toUtf8Stream(path, out);
  source.reset(text);
}

std::size_t InputText::lineCount() const {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

InputText::Sink::int_type InputText::Sink::overflow(int_type ch) {
  if (!traits_type::eq_int_type(ch, traits_type::eof())) text.push_back(traits_type::to_char_type(ch));
  return traits_type::not_eof(ch);
}

std::streamsize InputText::Sink::xsputn(const char* data, std::streamsize count) {
  text.append(data, static_cast<std::size_t>(count));
  return count;
}
