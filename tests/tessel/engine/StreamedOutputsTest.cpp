// The writer takes a unit's pairs one at a time as they pass, from the
// sorted pairs of a count that fits or from the merge of a count that went
// to run files. Every output type, for a table of option sets with sections,
// a select list and the section matrix, must be what the writer wrote when
// it held the pairs whole: data/streamed-outputs.txt holds the size and a
// 64-bit FNV-1a hash of every file as the engine of the earlier writer (the
// commit before the writer streamed) wrote them, recorded by this check run
// with TESSEL_OUTPUTS_RECORD naming the file to write. Runs held to a tiny
// memory budget must write the same bytes.
#include <boost/test/unit_test.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TesselDriverSupport.h"

using namespace driverprobe;

namespace {

std::string fixturePath(const std::string& name) {
  std::string here(__FILE__);
  return here.substr(0, here.find_last_of('/') + 1) + "data/" + name;
}

std::string fingerprint(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  std::ostringstream out;
  out << bytes.size() << ' ' << std::hex << hash;
  return out.str();
}

// Sentences of eight words from 900 kinds, some frequent and most rare, in
// three sections, two of which the select list takes (the third twice over
// its entries' labels); the same text on every platform.
std::string sampleText() {
  std::uint32_t state = 50;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  const char* const labels[] = {"@@ 2001 spring", "@@ 2002 autumn", "@@ 1999 winter"};
  std::string text;
  for (int sentence = 0; sentence < 2500; ++sentence) {
    if (sentence % 300 == 0) text += std::string(labels[(sentence / 300) % 3]) + "\r\n";
    const std::uint32_t span = sentence % 3 == 0 ? 30 : sentence % 3 == 1 ? 200 : 900;
    for (int word = 0; word < 8; ++word) {
      const std::uint32_t kind = next(span);
      text += (kind % 11 == 0 ? "Caf\xC3\xA9" : "w") + std::to_string(kind) + (word < 7 ? " " : ".\r\n");
    }
  }
  return text;
}

struct OptionSet {
  const char* name;
  bool pajek;
  bool statistics;
  bool bom;
  int minWordFreq;
  double minPairFreq;
  bool select;
  bool include;
  bool preserveOrder;
  int strength;
  int linkSteps;
  bool clean;
};

const OptionSet kOptionSets[] = {
    {"defaults", true, true, true, 3, 3.0, false, false, true, CONSTANT, 3, false},
    {"everything", true, true, false, 0, 0.0, false, false, true, CONSTANT, 3, false},
    {"linear", true, true, true, 5, 2.5, false, false, true, LINEAR, 5, false},
    {"noorder", true, true, true, 2, 1.0, false, false, false, EXPONENTIAL, 4, false},
    {"sections", true, true, true, 2, 1.0, true, false, true, CONSTANT, 3, false},
    {"matrix", true, true, false, 1, 0.0, true, true, true, LINEAR, 3, false},
    {"clean", false, false, true, 3, 3.0, true, false, false, CONSTANT, 2, true},
};

// What a run of the engine gave: every file it wrote, by name, with its
// fingerprint (logs aside: their timing differs); its progress lines, which
// name the files in the order they were completed; and how often it
// finished merging run files.
struct Run {
  std::map<std::string, std::string> files;
  std::vector<LoggedLine> progress;
  int merges;
};

Run runEngine(const OptionSet& set, double memoryMegabytes) {
  const std::string folder =
      freshFolder(std::string(set.name) + (memoryMegabytes < 1 ? "-bounded" : "-unbounded"));
  writeBytes(folder + "/t.txt", sampleText());
  writeBytes(folder + "/select.txt", "4-7.2001.\n\n4-7.*\n2002\n@@\n");
  std::string include;
  for (int kind = 0; kind < 900; kind += 2) include += "w" + std::to_string(kind) + "\n";
  include += "caf\xC3\xA9" "22\n";
  writeBytes(folder + "/include.txt", include);

  TestEngine engine;
  engine.config.outputPajek = set.pajek;
  engine.config.outputStatistics = set.statistics;
  engine.config.printBom = set.bom;
  engine.config.minWordFreq = set.minWordFreq;
  engine.config.minPairFreq = set.minPairFreq;
  engine.config.doSelect = set.select;
  engine.config.selectFile = folder + "/select.txt";
  engine.config.doInclude = set.include;
  engine.config.includeFile = folder + "/include.txt";
  engine.config.preserveOrder = set.preserveOrder;
  engine.config.strength = set.strength;
  engine.config.linkSteps = set.linkSteps;
  engine.config.outputClean = set.clean;
  engine.config.memoryMegabytes = memoryMegabytes;
  Run run;
  {
    LogCapture log;
    BOOST_TEST(engine.processFile(folder + "/t.txt"));
    run.progress = log.atLevel(LOG_PROGRESS);
    run.merges = log.count(LOG_INFO, "Merging the pair counts: 100 % done.");
  }
  std::map<std::string, std::string>& files = run.files;
  for (const std::string& name : listFolder(folder)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) continue;
    if (name == "t.txt" || name == "select.txt" || name == "include.txt") continue;
    files[name] = fingerprint(readBytes(folder + "/" + name));
  }
  return run;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(StreamedOutputs)

BOOST_AUTO_TEST_CASE(every_output_type_keeps_its_bytes_bounded_or_not) {
  std::map<std::string, std::string> recorded;
  {
    std::ifstream in(fixturePath("streamed-outputs.txt"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t space = line.find(' ');
      recorded[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  const char* record = std::getenv("TESSEL_OUTPUTS_RECORD");
  BOOST_REQUIRE_MESSAGE(record != nullptr || !recorded.empty(), "missing fixture " << fixturePath("streamed-outputs.txt"));
  std::map<std::string, std::string> written;
  for (const OptionSet& set : kOptionSets) {
    BOOST_TEST_CONTEXT("options " << set.name) {
      const Run unbounded = runEngine(set, 1e6);
      BOOST_TEST(unbounded.files.size() >= 4u);
      BOOST_TEST(unbounded.merges == 0);
      for (const auto& file : unbounded.files) written[std::string(set.name) + "/" + file.first] = file.second;
      // The least budget: the whole text's counts spill to many runs, merged
      // once for the pair files and twice more for the statistics, which
      // report one merge; a select list's smaller units may fit.
      const Run bounded = runEngine(set, 0.01);
      BOOST_TEST(bounded.files == unbounded.files);
      BOOST_TEST(bounded.progress == unbounded.progress, boost::test_tools::per_element());
      BOOST_TEST(bounded.merges >= (set.select ? 0 : 1));
      BOOST_TEST(bounded.merges <= (set.select ? 2 : 1));
    }
  }
  if (record != nullptr) {
    std::ofstream out(record);
    for (const auto& file : written) out << file.first << ' ' << file.second << '\n';
    return;
  }
  BOOST_TEST(written.size() == recorded.size());
  for (const auto& file : written) BOOST_TEST(recorded[file.first] == file.second, file.first);
}

BOOST_AUTO_TEST_SUITE_END()
