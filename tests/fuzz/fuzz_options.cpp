// The option readers: the simple argument table of the console programs, the
// option parser's command-line and configuration-file syntax, and the
// key/value exchange files of the bridges. Beyond crashes it checks: the
// table takes every word as an option, one of its values or a plain argument,
// as declared; the parser fails only with its own errors; exchange files give
// names without blanks and values without line breaks, both trimmed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/program_options.hpp>

#include "FileBytes.h"
#include "FuzzSupport.h"
#include "bridge/KeyValueOptions.h"
#include "text/ArgumentTable.h"
#include "utils/ArgumentParser.h"

namespace po = boost::program_options;

namespace {

const char* const kNames[] = {"-f", "-d", "-i", "-l", "-dw", "-h", "--help", "-x"};

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  words.push_back(word);
  return words;
}

void checkTable(fuzz::Input& input, const std::vector<std::string>& words) {
  ArgumentTable table;
  std::map<std::string, std::size_t> declared;
  const unsigned count = input.below(6);
  for (unsigned i = 0; i < count; ++i) {
    std::string name = kNames[input.below(8)];
    std::size_t values = input.below(4);
    table.addArgument(name, values);
    declared[name] = values;
  }
  std::vector<const char*> argv = {"Program"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  const std::size_t taken = table.parse(argv.size(), argv.data());

  // Walk the words as declared: an option takes up to its count of words.
  std::map<std::string, std::vector<std::string>> given;
  std::vector<std::string> others;
  std::size_t expectedTaken = 0;
  for (std::size_t next = 0; next < words.size();) {
    const std::string& word = words[next++];
    ++expectedTaken;
    auto option = declared.find(word);
    if (option == declared.end()) {
      others.push_back(word);
      continue;
    }
    std::vector<std::string> values;
    while (values.size() < option->second && next < words.size()) values.push_back(words[next++]);
    given[word] = values;
  }
  FUZZ_CHECK(taken == expectedTaken, std::to_string(taken) + " words taken");
  FUZZ_CHECK(table.getOtherArguments() == others, "plain arguments differ");
  for (const auto& option : declared) {
    auto found = given.find(option.first);
    FUZZ_CHECK(table.isSet(option.first) == (found != given.end()), option.first);
    std::vector<std::string> values = {"untouched"};
    const bool set = table.getValues(option.first, values);
    FUZZ_CHECK(set == (found != given.end()), option.first);
    FUZZ_CHECK(set ? values == found->second : values == std::vector<std::string>{"untouched"}, option.first);
  }
}

void checkParser(const std::vector<std::string>& words, const std::string& configText) {
  ArgumentParser parser;
  po::options_description group("Options");
  group.add_options()("input,i", po::value<std::string>(), "input")("steps,l", po::value<int>(), "steps")(
      "ratio,r", po::value<double>(), "ratio")("quiet,q", po::bool_switch(), "quiet")(
      "words,w", po::value<std::vector<std::string>>()->multitoken(), "words");
  parser.addOptions(group);
  std::vector<const char*> argv = {"Program"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  // After an error the programs stop: a value that failed to convert is left
  // in the map without its type, and nothing may read it.
  try {
    parser.parseCmd(static_cast<int>(argv.size()), argv.data());
    std::istringstream config(configText);
    parser.parseStream(config);
  } catch (const po::error&) {
    return;
  }
  const po::variables_map arguments = parser.getArguments();
  if (arguments.count("steps") != 0) (void)arguments["steps"].as<int>();
  if (arguments.count("ratio") != 0) (void)arguments["ratio"].as<double>();
  if (arguments.count("words") != 0) (void)arguments["words"].as<std::vector<std::string>>();
  (void)parser.isHelpFlag();
  (void)parser.getHelpMessage();
}

void checkExchangeFile(const std::string& content, ValueEnd valueEnd) {
  static const std::string path = fuzz::scratchPath("options");
  corvane_test::writeBytes(path, content);
  auto isTrimByte = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  readKeyValueOptions(path, valueEnd, [&](const std::string& name, const std::string& value) {
    // A name of control bytes only trims to nothing; the bridge then knows
    // no such option.
    FUZZ_CHECK(name.empty() || (!isTrimByte(name.front()) && !isTrimByte(name.back())), "name " + fuzz::show(name));
    for (char c : name) FUZZ_CHECK(!(c == ' ' || (c >= 9 && c <= 13)), "name " + fuzz::show(name));
    FUZZ_CHECK(value.empty() || (!isTrimByte(value.front()) && !isTrimByte(value.back())), "value " + fuzz::show(value));
    FUZZ_CHECK(value.find('\n') == std::string::npos, "value " + fuzz::show(value));
    if (valueEnd == ValueEnd::AnyLineBreak) {
      FUZZ_CHECK(value.find_first_of("\r\f") == std::string::npos, "value " + fuzz::show(value));
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned which = input.below(3);
  if (which == 0) {
    fuzz::Input settings(data, size);  // the declarations reuse the bytes
    settings.byte();
    const std::string text = input.rest();
    checkTable(settings, wordsOf(text));
  } else if (which == 1) {
    const std::string commandLine = input.until('\n');
    checkParser(wordsOf(commandLine), input.rest());
  } else {
    const ValueEnd valueEnd = input.flag() ? ValueEnd::LineFeed : ValueEnd::AnyLineBreak;
    checkExchangeFile(input.rest(), valueEnd);
  }
  return 0;
}
