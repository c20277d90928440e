#include "devscore/engine/InputText.h"

#include <algorithm>
#include <ostream>

#include "text/StringSink.h"
#include "text/Utf8Stream.h"

InputText::InputText(const std::string& path) : lines(0), in(nullptr) {
  corvane::StringSink sink(text);
  std::ostream out(&sink);
  toUtf8Stream(path, out);
  lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  source = std::make_unique<corvane::SpentStringSource>(text);
  in.rdbuf(source.get());
}
