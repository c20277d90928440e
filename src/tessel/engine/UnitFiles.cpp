/*
 * Writes the files of one unit while a source passes its pairs by, without storing the pairs here.
 * The constructor opens the files; fill() selects and renumbers the words, writes the word files
 * and lets the source call take() for its pairs; complete() then closes a file and reports how it
 * went. What take() does depends on the current pass: pair lines and totals first, then, for the
 * pair statistics, the entropy and the statistics lines. Later passes use the totals of the first,
 * so their order is fixed and the source must pass the same pairs each time.
 */
#include "tessel/engine/UnitFiles.h"

#include <limits>

#include "exceptions/Assert.h"
#include "log/Log.h"
#include "platform/FailureReason.h"
#include "streamfilters/ErrorPrinters.h"
#include "tessel/engine/StatisticsFiles.h"
#include "tessel/engine/WordPairFiles.h"
#include "utils/LineBlocks.h"
#include "utils/PajekWriter.h"
#include "utils/StreamFunc.h"

namespace {

struct OutputFile {
  const char* ending;
  const char* progress;
  const char* failure;
};

// Indexed by OutputType.
const OutputFile kOutputFiles[] = {
    {".wrd", "Writing word frequency list by word.", "WRD file was not written correctly."},
    {".wtg", "Writing word frequency list by word tag.", "WTG file was not written correctly."},
    {".pr", "Writing word pair frequency list by words.", "PR file was not written correctly."},
    {".ptg", "Writing word pair frequency list by word tag.", "PTG file was not written correctly."},
    {".net", "Writing output in Pajek format.", "Pajek file was not written correctly."},
    {".stw.csv", "Writing word statistics file.", "STW file was not written correctly."},
    {".stp.csv", "Writing pair statistics file.", "STP file was not written correctly."},
};

// Stands in newNumber for a word that the minimums dropped. It cannot be mistaken for a new number
// while fewer words than this value are kept.
const std::uint32_t kDropped = std::numeric_limits<std::uint32_t>::max();

}  // namespace

// A file being written: its name, its stream, whether it opened, and the
// lines not yet handed to the stream.
struct UnitFiles::File {
  std::string name;
  platform::TextOutputFile stream;
  // Stays true when the stream fails later, so that complete() still closes a file that did open.
  bool opened = false;
  std::string lines;

  // Hands the lines to the stream once they fill a block.
  void flushIfLarge() { corvane::flushIfLarge(stream, lines); }
};

UnitFiles::UnitFiles(const std::string& outputName, const std::vector<OutputType>& types, bool printBom) {
  for (OutputType type : types) {
    // Each type may be asked for once: a second request would replace the first File and empty the
    // same file on disk again.
    CORVANE_ASSERT(type >= WRD && type <= STP && !files[type]);
    files[type].reset(new File);
    File& file = *files[type];
    file.name = outputName + kOutputFiles[type].ending;
    file.stream.open(file.name, std::ios::out | std::ios::trunc);
    // A file that did not open is not reported here. It is skipped while filling, and complete()
    // logs it in its turn.
    file.opened = !file.stream.fail();
    if (file.opened && printBom) writeBOM(file.stream);
  }
}

// Empty, but it has to stand in this source file: File is defined only here, and deleting the
// files needs its full definition.
UnitFiles::~UnitFiles() {}

const char* UnitFiles::endingOf(OutputType type) { return kOutputFiles[type].ending; }

// Null means that the type was not asked for, did not open or has failed since, and callers then
// skip its work.
UnitFiles::File* UnitFiles::open(OutputType type) {
  File* file = files[type].get();
  return file != nullptr && file->opened && file->stream.good() ? file : nullptr;
}

// The words come first, as pair lines need their new numbers and the column width. The pass is set
// before passPairs because take() reads it for each pair.
void UnitFiles::fill(PairSource& source, const std::optional<FrequencyMinimums>& keep) {
  keepWords(source.words(), keep);
  writeWordFiles();
  startPairFiles();
  pass = Pass::kLines;
  source.passPairs(*this);
  writePairStatistics(source);
  flushAll();
}

// Without minimums every word is kept. The totals and the width cover the kept words only, so they
// fit what the files show.
void UnitFiles::keepWords(const std::vector<WordVertex>& words, const std::optional<FrequencyMinimums>& keep) {
  minimums = keep;
  kept.clear();
  newNumber.assign(words.size(), kDropped);
  std::size_t longest = 0;
  std::int64_t total = 0;
  for (std::size_t vertex = 0; vertex < words.size(); ++vertex) {
    const WordVertex& word = words[vertex];
    if (keep && !keep->keepsWord(word.frequency)) continue;
    newNumber[vertex] = static_cast<std::uint32_t>(kept.size());
    // Points into the source's own list, which must therefore stay in place until the last pass is
    // over.
    kept.push_back(&word);
    if (word.word.size() > longest) longest = word.word.size();
    total += word.frequency;
  }
  // Two more than the longest kept word: with a longest size of 6 the width is 8. With no words
  // kept it is 2.
  width = longest + 2;
  totalWords = static_cast<double>(total);
}

void UnitFiles::writeWordFiles() {
  namespace wordpair = corvane::wordpair;
  namespace statistics = corvane::statistics;
  if (File* file = open(WTG)) {
    wordpair::appendWordTagHeader(file->lines, width);
    // Word tags count from 1 while kept counts from 0, so the first kept word has tag 1. The pair
    // tag lines and the Pajek file number words the same way.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      wordpair::appendWordTagLine(file->lines, kept[i]->word, static_cast<std::int64_t>(i) + 1, kept[i]->frequency,
                                  width);
      file->flushIfLarge();
    }
  }
  if (File* file = open(WRD)) {
    wordpair::appendWordHeader(file->lines, width);
    for (const WordVertex* word : kept) {
      wordpair::appendWordLine(file->lines, word->word, word->frequency, width);
      file->flushIfLarge();
    }
  }
  if (File* file = open(STW)) {
    std::int64_t total = 0;
    for (const WordVertex* word : kept) total += word->frequency;
    // The header holds the entropy of all kept words and precedes their lines, so the words are
    // gone through once before any line is made.
    double entropy = 0.0;
    for (const WordVertex* word : kept) entropy += entropyTerm(static_cast<double>(word->frequency), totalWords);
    statistics::appendWordHeader(file->lines, total, static_cast<std::int64_t>(kept.size()), entropy);
    for (const WordVertex* word : kept) {
      statistics::appendWordLine(file->lines, word->word, word->frequency, totalWords);
      file->flushIfLarge();
    }
  }
}

void UnitFiles::startPairFiles() {
  if (File* file = open(PTG)) corvane::wordpair::appendPairTagHeader(file->lines);
  if (File* file = open(PR)) corvane::wordpair::appendPairHeader(file->lines, width);
  // The vertices are all listed before the arcs line, since the arcs that take() adds later refer
  // to them by number.
  if (File* file = open(PAJEK)) {
    namespace pajek = corvane::pajek;
    pajek::appendVerticesLine(file->lines, kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      pajek::appendVertexLine(file->lines, i + 1, kept[i]->word);
      file->flushIfLarge();
    }
    pajek::appendArcsLine(file->lines);
    pajek::setWeightFormat(file->stream);
  }
  totalWeight = 0.0;
  uniquePairs = 0;
  // Looked up once for the whole pass; a null pointer makes take() leave that file out for each
  // pair.
  pairTags = open(PTG);
  pairWords = open(PR);
  pajek = open(PAJEK);
}

// The pair statistics' header holds the entropy of every pair's share of
// the total, so their lines take two more passes: one for the entropy, one
// for the lines.
void UnitFiles::writePairStatistics(PairSource& source) {
  // Without a usable statistics file the two extra passes over the pairs are saved.
  File* file = open(STP);
  if (file == nullptr) return;
  pairStatistics = file;
  pass = Pass::kPairEntropy;
  pairEntropy = 0.0;
  source.passPairs(*this);
  // Appended between the two passes: the entropy is complete only now, and the lines of the next
  // pass must follow the header.
  corvane::statistics::appendPairHeader(file->lines, totalWeight, uniquePairs, pairEntropy);
  pass = Pass::kPairStatistics;
  source.passPairs(*this);
}

// Receives the source's own word numbers and translates them. With word 1 of three dropped, a pair
// from 0 to 2 gets the tags 1 and 2. The same filter runs in every pass, so the totals, the
// entropy and the lines cover the same pairs.
void UnitFiles::take(std::uint32_t source, std::uint32_t target, double weight) {
  const std::uint32_t from = newNumber[source];
  const std::uint32_t to = newNumber[target];
  // Pairs with a dropped end must stop here, as kept[] is indexed with both numbers below. Without
  // minimums no word is dropped, so no test is needed.
  if (minimums && !minimums->keepsPair(from != kDropped, to != kDropped, weight)) return;
  switch (pass) {
    case Pass::kLines:
      ++uniquePairs;
      totalWeight += weight;
      if (pairTags != nullptr) {
        corvane::wordpair::appendPairTagLine(pairTags->lines, static_cast<std::int64_t>(from) + 1,
                                             static_cast<std::int64_t>(to) + 1, weight);
        pairTags->flushIfLarge();
      }
      if (pairWords != nullptr) {
        corvane::wordpair::appendPairLine(pairWords->lines, kept[from]->word, kept[to]->word, weight, width);
        pairWords->flushIfLarge();
      }
      if (pajek != nullptr) {
        corvane::pajek::appendArcLine(pajek->lines, std::size_t(from) + 1, std::size_t(to) + 1, weight);
        pajek->flushIfLarge();
      }
      break;
    case Pass::kPairEntropy:
      // Needs the finished total of the first pass: two pairs weighing 3 and 1 are each measured
      // against 4.
      pairEntropy += entropyTerm(weight, totalWeight);
      break;
    case Pass::kPairStatistics:
      corvane::statistics::appendPairLine(pairStatistics->lines, kept[from]->word, kept[to]->word, weight,
                                          totalWeight, kept[from]->frequency, kept[to]->frequency, totalWords);
      pairStatistics->flushIfLarge();
      break;
  }
}

// Hands over what never filled a block. Without this, a short file's lines would still be in
// memory when complete() closes its stream.
void UnitFiles::flushAll() {
  for (std::unique_ptr<File>& file : files) {
    if (file && file->opened) corvane::flushLines(file->stream, file->lines);
  }
}

// Called after fill(), once for each type asked for. The lines were made by then, so the progress
// line marks the closing of the file.
bool UnitFiles::complete(OutputType type) {
  CORVANE_ASSERT(type >= WRD && type <= STP && files[type]);
  const OutputFile& output = kOutputFiles[type];
  CORVANE_LOG(LOG_PROGRESS, output.progress);
  File& file = *files[type];
  bool written = false;
  if (file.opened) {
    // Closed before the test, because buffered text may reach the disk only now and fail in doing
    // so. A file that never opened counts as not written.
    file.stream.close();
    written = !file.stream.fail();
  }
  if (!written) {
    // The name tells the failed file from those of the other units.
    CORVANE_LOG(LOG_ERROR, platform::withReason(output.failure, file.stream.error()) + fileNamePart(file.name));
  }
  return written;
}
