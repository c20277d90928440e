#include "chronocut/markers/AsciiRegex.h"

#include <locale>

boost::regex makeAsciiRegex(const char* pattern) {
  boost::regex expression;
  // The locale must be set before the pattern is compiled: compiling looks
  // the class names up in it.
  expression.imbue(std::locale::classic());
  expression.assign(pattern, boost::regex::perl);
  return expression;
}
