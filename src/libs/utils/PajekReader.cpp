#include "utils/PajekReader.h"

#include "utils/ByteClass.h"
#include "utils/StreamFunc.h"

namespace corvane {

PajekReader::PajekReader(std::istream& in) : in(in), inArcs(false) { readTextLine(in, line); }

bool PajekReader::nextVertex(std::string& number, std::string& label) {
  if (inArcs) return false;
  std::string* const fields[] = {&number, &label};
  if (!nextLine(fields, 2)) {
    inArcs = true;  // nothing is left for the arcs either
    return false;
  }
  if (isSectionLine(number)) {
    inArcs = true;
    return false;
  }
  return true;
}

bool PajekReader::nextArc(std::string& source, std::string& target, std::string& weight) {
  // A caller that wants only the arcs still reads past the vertices.
  while (nextVertex(source, target)) {
  }
  std::string* const fields[] = {&source, &target, &weight};
  while (nextLine(fields, 3)) {
    if (!isSectionLine(source)) return true;
  }
  return false;
}

bool PajekReader::nextLine(std::string* const* fields, std::size_t count) {
  while (readTextLine(in, line)) {
    std::size_t found = 0;
    std::size_t pos = 0;
    const std::size_t end = line.size();
    while (found < count) {
      while (pos < end && isSpaceByte(line[pos])) ++pos;
      if (pos == end) break;
      const std::size_t start = pos;
      while (pos < end && !isSpaceByte(line[pos])) ++pos;
      fields[found++]->assign(line, start, pos - start);
    }
    if (found == 0) continue;
    for (std::size_t i = found; i < count; ++i) fields[i]->clear();
    return true;
  }
  for (std::size_t i = 0; i < count; ++i) fields[i]->clear();
  return false;
}

bool PajekReader::isSectionLine(const std::string& firstField) { return !firstField.empty() && firstField[0] == '*'; }

}  // namespace corvane
