#include "devscore/engine/ListReaders.h"

#include <charconv>
#include <locale>
#include <map>
#include <sstream>

#include "utils/ByteClass.h"
#include "utils/FieldReader.h"
#include "utils/PajekReader.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// A read-only view of one line as a stream buffer, so that its fields are
// read in place.
class LineBuffer : public std::streambuf {
 public:
  void reset(const std::string& line) {
    char* begin = const_cast<char*>(line.data());
    setg(begin, begin, begin + line.size());
  }
};

// The fields of one line, read with the stream's own extraction so that a
// number is taken exactly as a C++ stream takes it ("12abc" is 12, "abc" is
// nothing). One instance serves every line of a file; the line must outlive
// its reading.
class LineFields {
 public:
  // Memory that runs out while a number is read is no faulty line: it passes
  // on as std::bad_alloc.
  LineFields() : fields(&buffer) {
    fields.imbue(std::locale::classic());
    fields.exceptions(std::ios::badbit);
  }

  void reset(const std::string& line) {
    buffer.reset(line);
    fields.clear();
  }

  std::string word() {
    std::string text;
    readWord(fields, text);
    return text;
  }

  // The frequency, or -1 when it is missing or unreadable.
  double frequency() {
    double value = -1;
    extractValue(fields, value);
    return value;
  }

  // A field of its own read as a number, or `fallback` when it does not
  // start with one.
  template <class T>
  T number(const std::string& field, T fallback) {
    std::size_t used = 0;
    numbers.read(field, fallback, used);
    return fallback;
  }

 private:
  LineBuffer buffer;
  std::istream fields;
  corvane::NumberText numbers;
};

void parseWord(LineFields& fields, const std::string& line, FrequencyLists& stats, std::size_t listIdx) {
  if (line.empty()) return;
  fields.reset(line);
  std::string word = fields.word();
  const double frequency = fields.frequency();
  if (frequency >= 0) stats.setFrequency(std::move(word), frequency, listIdx);
}

void parsePair(LineFields& fields, const std::string& line, FrequencyLists& stats, std::size_t listIdx) {
  if (line.empty()) return;
  fields.reset(line);
  std::string key = fields.word();
  key += ' ';
  key += fields.word();
  const double frequency = fields.frequency();
  if (frequency >= 0) stats.setFrequency(std::move(key), frequency, listIdx);
}

template <class Parse>
void readList(std::istream& in, FrequencyLists& stats, std::size_t listIdx, Parse parse) {
  LineFields fields;
  std::string line;
  readTextLine(in, line);  // the header
  while (in.good()) {
    readTextLine(in, line);
    parse(fields, line, stats, listIdx);
  }
}

}  // namespace

void parseWordLine(const std::string& line, FrequencyLists& stats, std::size_t listIdx) {
  LineFields fields;
  parseWord(fields, line, stats, listIdx);
}

void parsePairLine(const std::string& line, FrequencyLists& stats, std::size_t listIdx) {
  LineFields fields;
  parsePair(fields, line, stats, listIdx);
}

void readWordList(std::istream& in, FrequencyLists& stats, std::size_t listIdx) {
  readList(in, stats, listIdx, parseWord);
}

void readPairList(std::istream& in, FrequencyLists& stats, std::size_t listIdx) {
  readList(in, stats, listIdx, parsePair);
}

corvane::VertexNumber pajekListVertex(const std::string& number) {
  // An int extraction takes a sign, then digits, and stops at the first
  // other byte: the vertex lines' own reading below.
  const std::size_t digits = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
  std::size_t end = digits;
  while (end < number.size() && corvane::isDigitByte(number[end])) ++end;
  if (end == digits) return corvane::VertexNumber::noVertex();
  if (end < number.size()) return corvane::VertexNumber::refused("is not a whole number");
  int value = 0;
  const char* const first = number.data() + (number[0] == '+' ? 1 : 0);
  if (std::from_chars(first, number.data() + end, value).ec != std::errc()) {
    return corvane::VertexNumber::refused("is out of range");
  }
  if (value == -1) return corvane::VertexNumber::noVertex();
  return corvane::VertexNumber::key(std::to_string(value));
}

void readPajekNetwork(std::istream& in, FrequencyLists& stats, std::size_t listIdx) {
  corvane::PajekReader network(in, &pajekListVertex);
  LineFields fields;
  std::string first;
  std::string second;
  std::string third;

  std::map<int, std::string> labels;
  // The reader refuses a number this reading would take only in part.
  while (network.nextVertex(first, second)) {
    const int number = fields.number(first, -1);
    if (number == -1 || second.empty()) continue;
    labels[number] = removeUnprintableCpy(second);
  }

  const std::string none;
  auto labelOf = [&labels, &none](int number) -> const std::string& {
    const auto found = labels.find(number);
    return found == labels.end() ? none : found->second;
  };
  while (network.nextArc(first, second, third)) {
    const int source = fields.number(first, -1);
    const int target = fields.number(second, -1);
    // A missing or unreadable weight counts as 0 for its own arc only.
    const double weight = fields.number(third, 0.0);
    if (source == -1 || target == -1) continue;
    if (!(weight >= 0)) continue;
    std::string key = labelOf(source);
    key += ' ';
    key += labelOf(target);
    stats.setFrequency(std::move(key), weight, listIdx);
  }
}
