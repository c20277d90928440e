// Tessel's filter chain, built from any configuration and any list files, the
// word counter over its output, and the Porter stemmer. Beyond crashes it
// checks: well-formed UTF-8 stays well-formed through the chain; the counter
// finds every word of the filtered text once, and its network does not
// change when the text reaches it across a read-block border; a stem is never
// longer than its word.
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "FuzzSupport.h"
#include "exceptions/ExceptionBase.h"
#include "streamfilters/InputFormatException.h"
#include "tessel/engine/PorterStemmer.h"
#include "tessel/engine/TesselBase.h"
#include "tessel/engine/TesselConfig.h"
#include "tessel/engine/WordCounter.h"
#include "utils/SentenceMark.h"

namespace {

// Exposes the chain the engine builds for a file.
class ChainEngine : public TesselBase {
 public:
  bool isCancelled() override { return false; }
  using TesselBase::filters;
  using TesselBase::initFilters;
};

bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Words of the filtered text as the counter sees them: runs without blanks,
// the sentence mark not among them.
std::map<std::string, std::int64_t> wordsOf(const std::string& text) {
  std::map<std::string, std::int64_t> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i > start) {
      std::string word = text.substr(start, i - start);
      if (word != SENTENCE_MARK) ++words[word];
    }
  }
  return words;
}

WordGraph count(const std::string& text, const TesselConfig& config) {
  WordCounter counter;
  std::istringstream in(text);
  counter.count(in, config);
  return counter.getGraph();
}

std::string describe(const WordGraph& graph) {
  std::string out;
  for (std::size_t v = 0; v < boost::num_vertices(graph); ++v) {
    out += fuzz::show(graph[v].word) + ":" + std::to_string(graph[v].frequency) + " ";
  }
  out += "| ";
  boost::graph_traits<WordGraph>::edge_iterator edge, edgeEnd;
  for (boost::tie(edge, edgeEnd) = boost::edges(graph); edge != edgeEnd; ++edge) {
    out += std::to_string(boost::source(*edge, graph)) + ">" + std::to_string(boost::target(*edge, graph)) + ":" +
           std::to_string(graph[*edge].frequency) + " ";
  }
  return out;
}

void checkCounter(const std::string& filtered, const TesselConfig& config, unsigned offset) {
  // The counter skips one byte-order mark at the start of what it reads; a
  // second one right after it is a word.
  const std::string text = filtered.compare(0, 3, "\xEF\xBB\xBF") == 0 ? filtered.substr(3) : filtered;
  const WordGraph graph = count(filtered, config);
  std::map<std::string, std::int64_t> counted;
  for (std::size_t v = 0; v < boost::num_vertices(graph); ++v) {
    FUZZ_CHECK(counted.count(graph[v].word) == 0, "word twice: " + fuzz::show(graph[v].word));
    counted[graph[v].word] = graph[v].frequency;
  }
  FUZZ_CHECK(counted == wordsOf(text), "text: " + fuzz::show(text) + "\ncounted: " + describe(graph));

  // The counter reads blocks of 64 KiB; blanks in front move the text across
  // the first border without adding a word or a link. (Every fourth input:
  // the blanks cost more than the rest of the run.)
  if (offset % 4 != 0) return;
  const std::string shifted = std::string(65536 - 1 - (offset / 4) % 2048, ' ') + text;
  const WordGraph again = count(shifted, config);
  FUZZ_CHECK(describe(again) == describe(graph),
             "text: " + fuzz::show(text) + "\nalone: " + describe(graph) + "\nshifted: " + describe(again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  TesselConfig config;
  const std::uint8_t a = input.byte();
  const std::uint8_t b = input.byte();
  const std::uint8_t c = input.byte();
  config.filterHtml = a & 1;
  config.chineseFilter = a & 2;
  config.porter = a & 4;
  config.filterEngIsEnding = a & 8;
  config.filterEngEndings = a & 16;
  config.includeNumbers = !(a & 32);
  config.preserveOrder = !(a & 64);
  config.linkUntilSentenceEnd = !(a & 128);
  config.removePunct = !(b & 1);
  config.keepCompounds = b & 2;
  config.seperateCompounds = b & 4;
  const unsigned lists = (b >> 3) & 3;  // none, drop, include
  config.doReplace = b & 32;
  config.filterCharacters = b & 64;
  config.linkSteps = 1 + c % 6;
  config.strength = 1 + (c / 6) % 3;

  const std::string listText = input.until(0);
  const std::string ruleText = input.until(0);
  const std::string characterText = input.until(0);
  const std::string text = input.rest();

  // The stemmer on every blank-separated piece of the text.
  PorterStemmer stemmer;
  for (const auto& word : wordsOf(text)) {
    const std::string stem = stemmer.stem(word.first);
    FUZZ_CHECK(stem.size() <= word.first.size(), fuzz::show(word.first) + " -> " + fuzz::show(stem));
  }

  if (lists == 1 || lists == 2) {
    const std::string path = fuzz::scratchPath("chain-words");
    corvane_test::writeBytes(path, listText);
    (lists == 1 ? config.doDrop : config.doInclude) = true;
    (lists == 1 ? config.dropFile : config.includeFile) = path;
  }
  if (config.doReplace) {
    config.replaceFile = fuzz::scratchPath("chain-rules");
    corvane_test::writeBytes(config.replaceFile, ruleText);
  }
  if (config.filterCharacters) {
    config.characterFile = fuzz::scratchPath("chain-characters");
    corvane_test::writeBytes(config.characterFile, characterText);
  }

  ChainEngine engine;
  engine.config = config;
  try {
    logConfig(engine.config);
    engine.initFilters();
  } catch (const exception_base&) {
    return 0;  // contradictory settings or an unreadable list: the file fails
  } catch (const InputFormatException&) {
    return 0;
  }

  std::string filtered = text;
  for (const auto& stage : engine.filters) filtered = fuzz::runWhole(*stage, filtered);
  if (fuzz::isValidUtf8(text)) {
    FUZZ_CHECK(fuzz::isValidUtf8(filtered), "input: " + fuzz::show(text) + "\noutput: " + fuzz::show(filtered));
  }
  checkCounter(filtered, config, a ^ (b << 3) ^ (c << 7));
  return 0;
}
