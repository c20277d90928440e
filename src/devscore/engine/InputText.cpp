#include "devscore/engine/InputText.h"

#include <algorithm>

#include "text/Utf8Stream.h"
#include "utils/StreamFunc.h"

InputText::InputText(const std::string& path) : text(readUtf8Text(path, "")), lines(0), in(nullptr) {
  lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  source = std::make_unique<corvane::SpentStringSource>(text);
  in.rdbuf(source.get());
  // A record that memory ran out for is not the end of the list.
  throwWhenBad(in);
}
