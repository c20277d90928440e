#include "devscore/engine/ListReaders.h"

#include <locale>
#include <map>
#include <sstream>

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
  LineFields() : fields(&buffer) { fields.imbue(std::locale::classic()); }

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

 private:
  LineBuffer buffer;
  std::istream fields;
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

void readPajekNetwork(std::istream& in, FrequencyLists& stats, std::size_t listIdx) {
  in.imbue(std::locale::classic());
  std::string keyword;
  readWord(in, keyword);  // "*Vertices", not examined
  int count = -1;
  extractValue(in, count);

  std::map<int, std::string> labels;
  for (int i = 0; i < count; ++i) {
    int number = -1;
    std::string label;
    extractValue(in, number);
    readWord(in, label);
    // A count larger than the records would otherwise keep this loop
    // reading a failed stream up to two billion times.
    if (in.fail()) break;
    if (number == -1 || label.empty()) continue;
    labels[number] = removeUnprintableCpy(label);
  }

  readWord(in, keyword);  // "*Arcs", not examined
  const std::string none;
  auto labelOf = [&labels, &none](int number) -> const std::string& {
    const auto found = labels.find(number);
    return found == labels.end() ? none : found->second;
  };
  while (in.good()) {
    int source = -1;
    int target = -1;
    double weight = 0;
    extractValue(in, source);
    extractValue(in, target);
    extractValue(in, weight);
    if (source == -1 || target == -1) continue;
    if (!(weight >= 0)) continue;
    std::string key = labelOf(source);
    key += ' ';
    key += labelOf(target);
    stats.setFrequency(std::move(key), weight, listIdx);
  }
}
