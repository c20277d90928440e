// The files of one output unit, written as its pairs pass: the word files
// from the unit's words at once, the pair files line by line as a pass over
// the pairs hands them on, the pair statistics in two more passes once the
// pairs' total is known. No file needs every pair at once. Every file is a
// temporary of the run's output set until it is completed.
#ifndef CORVANE_TESSEL_ENGINE_UNITFILES_H
#define CORVANE_TESSEL_ENGINE_UNITFILES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextOutputFile.h"
#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/PairSink.h"
#include "tessel/engine/PairSource.h"

// The files of an output unit, in the order of their table.
enum OutputType { WRD, WTG, PR, PTG, PAJEK, STW, STP };

class UnitFiles : private PairSink {
 public:
  // The files of `types`, named outputName plus each type's ending, each
  // opened now; printBom puts a UTF-8 byte-order mark first in each.
  UnitFiles(const std::string& outputName, const std::vector<OutputType>& types, bool printBom);
  // Files not completed are abandoned: the earlier ones stay.
  ~UnitFiles() override;

  UnitFiles(const UnitFiles&) = delete;
  UnitFiles& operator=(const UnitFiles&) = delete;

  // Writes the content of every file from the source's words and pairs:
  // those the minimums keep, the words kept renumbered 0, 1, 2, ... in their
  // old order; without minimums, everything as it is.
  void fill(PairSource& source, const std::optional<FrequencyMinimums>& keep);

  // Completes the file of `type`: logs its progress message, closes it,
  // and logs its failure message, with the system's reason and the file's
  // name, when it was not opened, written and closed without a stream error.
  // True when it was.
  bool complete(OutputType type);

  // The ending of a type's files.
  static const char* endingOf(OutputType type);

 private:
  struct File;
  // What a pass over the pairs does with each pair it keeps.
  enum class Pass { kLines, kPairEntropy, kPairStatistics };

  void take(std::uint32_t source, std::uint32_t target, double weight) override;
  void keepWords(const std::vector<WordVertex>& words, const std::optional<FrequencyMinimums>& keep);
  void writeWordFiles();
  void startPairFiles();
  void writePairStatistics(PairSource& source);
  // The file of `type` when it is written and still good, else nullptr.
  File* open(OutputType type);
  void flushAll();

  std::unique_ptr<File> files[STP + 1];
  // The files that take lines as the pairs pass, looked up once per pass.
  File* pairTags = nullptr;
  File* pairWords = nullptr;
  File* pajek = nullptr;
  File* pairStatistics = nullptr;

  // The words written, by new number, and the new number of every word
  // (kDropped for one not written); the word column's width.
  std::vector<const WordVertex*> kept;
  std::vector<std::uint32_t> newNumber;
  std::size_t width = 2;
  std::optional<FrequencyMinimums> minimums;

  // The totals the pair statistics gather pass by pass.
  Pass pass = Pass::kLines;
  double totalWords = 0.0;
  double totalWeight = 0.0;
  std::int64_t uniquePairs = 0;
  double pairEntropy = 0.0;
};

#endif
