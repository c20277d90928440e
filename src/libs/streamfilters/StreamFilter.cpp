#include "streamfilters/StreamFilter.h"

#include <sstream>
#include <utility>

#include "utils/StreamFunc.h"

std::string StreamFilter::filterStr(std::string input) {
  // Both streams read and write, as in a chain, so filters that step back
  // through their input find a seekable stream here too.
  std::stringstream in(std::move(input), std::ios::in | std::ios::out);
  std::stringstream out(std::ios::in | std::ios::out);
  // Memory that runs out is no shorter text.
  throwWhenBad(in);
  throwWhenBad(out);
  filter(in, out);
  return out.str();
}
