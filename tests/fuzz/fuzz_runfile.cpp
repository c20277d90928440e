// The run reader of Tessel's pair counts on any bytes a run file may hold.
// The first byte chooses whether the run is a spill's (every key once), the
// read buffer's size and whether the rest of the bytes are the run as it
// stands or records that this target seals into blocks (so that the reader
// gets past the checksums); the next two give the number of words. Beyond
// crashes it checks: every pair read joins words below that number, keys
// never fall (and never repeat in a spill's run), and a read that stops
// says the run files were damaged or could not be read, naming their folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "exceptions/IoErrors.h"
#include "tessel/engine/PairRunCodec.h"
#include "tessel/engine/PairRunReader.h"
#include "tessel/engine/PairRuns.h"

namespace {

// The records of `records` in blocks of at most the most a block holds,
// each sealed as a writer seals it.
std::string sealedBlocks(const std::string& records, std::size_t step) {
  std::string bytes;
  for (std::size_t at = 0; at < records.size(); at += step) {
    std::string block(pairrun::kBlockHeaderBytes, '\0');
    block += records.substr(at, step);
    pairrun::sealBlock(&block[0], &block[0] + block.size());
    bytes += block;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned choice = input.byte();
  const bool keysOnce = (choice & 1) != 0;
  const bool sealed = (choice & 2) != 0;
  const std::size_t bufferBytes = (choice & 4) != 0 ? 256 : 64 * 1024;
  const std::size_t blockStep = 1 + (choice >> 3) * (pairrun::kMostBlockRecordBytes / 31);
  std::uint64_t words = input.byte();
  words |= static_cast<std::uint64_t>(input.byte()) << 8;
  std::string bytes = input.rest();
  if (sealed) bytes = sealedBlocks(bytes, std::min(blockStep, pairrun::kMostBlockRecordBytes));

  static const std::string folder = std::filesystem::temp_directory_path().string();
  PairRuns runs(folder, 64 * 1024);
  FUZZ_CHECK(runs.file().append(bytes.data(), bytes.size()), "the scratch file took no bytes");
  const PairRuns::Run run{0, bytes.size(), keysOnce};
  std::uint64_t previous = 0;
  std::size_t count = 0;
  try {
    PairRunReader reader(runs, run, bufferBytes, words);
    PairCount pair{};
    while (reader.next(pair)) {
      FUZZ_CHECK(pairSource(pair.key) < words && pairTarget(pair.key) < words, "a word beyond those counted");
      FUZZ_CHECK(count == 0 || pair.key > previous || (pair.key == previous && !keysOnce),
                 "a key that falls or comes again");
      previous = pair.key;
      ++count;
    }
  } catch (const io_error& error) {
    const std::string message = error.what();
    FUZZ_CHECK(message == "The run files of the pair counts in " + folder +
                              " were damaged: they no longer hold what was written." ||
                   message.find("The run file of the pair counts could not be read in " + folder + ".") == 0,
               message);
  }
  return 0;
}
