// Every stream filter, with the list and rule readers that build three of
// them, on any bytes. Beyond crashes it checks: a trickled input gives the
// output of a whole one; a filter object gives the same output when run again;
// well-formed UTF-8 stays well-formed where the filter only cuts or inserts
// at ASCII bytes, and the Unicode clean-up always writes it; the HTML filter
// only removes; the sentence filter only inserts; the character filter leaves
// none of its characters; the replacement filter replaces as the plain
// position-table reading of its rules does.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "ReplaceByTable.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/ChineseFilter.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/HtmlFilter.h"
#include "streamfilters/InputFormatException.h"
#include "streamfilters/ReplaceFilter.h"
#include "streamfilters/SentenceFilter.h"
#include "streamfilters/SpaceFilter.h"
#include "streamfilters/UnicodeFilter.h"

namespace {

typedef std::map<std::string, std::string> Rules;

using corvane_test::replaceByPositionTable;

// The characters of well-formed UTF-8 text.
std::set<std::string> charactersOf(const std::string& text) {
  std::set<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i + 1;
    while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    characters.insert(text.substr(i, j - i));
    i = j;
  }
  return characters;
}

bool isSubsequence(const std::string& part, const std::string& whole) {
  std::size_t at = 0;
  for (char c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

// Runs the filter whole, trickled and again whole; all three must agree.
std::string runChecked(StreamFilter& filter, const std::string& text, unsigned seed) {
  const std::string whole = fuzz::runWhole(filter, text);
  const std::string trickled = fuzz::runTrickled(filter, text, seed);
  FUZZ_CHECK(trickled == whole, "input: " + fuzz::show(text) + "\nwhole: " + fuzz::show(whole) +
                                    "\ntrickled: " + fuzz::show(trickled));
  const std::string again = fuzz::runWhole(filter, text);
  FUZZ_CHECK(again == whole, "input: " + fuzz::show(text));
  return whole;
}

void checkUtf8Kept(const std::string& text, const std::string& output) {
  if (fuzz::isValidUtf8(text)) {
    FUZZ_CHECK(fuzz::isValidUtf8(output), "input: " + fuzz::show(text) + "\noutput: " + fuzz::show(output));
  }
}

const char* const kSeparators[] = {"->", "=", "\xE2\x86\x92", "--"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned which = input.below(8);
  const unsigned seed = input.byte() | (input.byte() << 8);

  switch (which) {
    case 0: {
      const char* replacements[] = {"", "?", "\xEF\xBF\xBD"};
      UnicodeFilter filter(replacements[input.below(3)]);
      const std::string text = input.rest();
      const std::string output = runChecked(filter, text, seed);
      FUZZ_CHECK(fuzz::isValidUtf8(output), "input: " + fuzz::show(text) + "\noutput: " + fuzz::show(output));
      FUZZ_CHECK(output.find('\r') == std::string::npos, "input: " + fuzz::show(text));
      break;
    }
    case 1: {
      HtmlFilter filter;
      const std::string text = input.rest();
      const std::string output = runChecked(filter, text, seed);
      FUZZ_CHECK(output.size() <= text.size(), "input: " + fuzz::show(text));
      checkUtf8Kept(text, output);
      if (text.find('<') == std::string::npos) FUZZ_CHECK(output == text, "input: " + fuzz::show(text));
      break;
    }
    case 2: {
      const std::string list = input.until(0);
      const bool removes = input.flag();
      std::istringstream listStream(list);
      CharacterFilter filter(listStream, removes ? "" : " ");
      const std::string text = input.rest();
      const std::string output = runChecked(filter, text, seed);
      checkUtf8Kept(text, output);
      if (removes && fuzz::isValidUtf8(text) && fuzz::isValidUtf8(list)) {
        const std::set<std::string> left = charactersOf(output);
        for (const std::string& listed : charactersOf(list)) {
          if (listed.size() == 1 && (listed[0] == ' ' || (listed[0] >= 9 && listed[0] <= 13))) continue;
          FUZZ_CHECK(left.count(listed) == 0, "listed " + fuzz::show(listed) + " left in " + fuzz::show(output));
        }
      }
      break;
    }
    case 3: {
      ChineseFilter filter;
      const std::string text = input.rest();
      checkUtf8Kept(text, runChecked(filter, text, seed));
      break;
    }
    case 4: {
      const std::string ruleText = input.until(0);
      const std::string separator = kSeparators[input.below(4)];
      const bool fromMap = input.flag();
      const std::string text = input.rest();
      std::shared_ptr<ReplaceFilter> filter;
      Rules rules;
      if (fromMap) {
        // Any map, the empty left-hand side included: lines split at their
        // first separator.
        std::istringstream lines(ruleText);
        std::string line;
        while (std::getline(lines, line)) {
          std::size_t at = line.find(separator);
          if (at == std::string::npos) continue;
          rules[line.substr(0, at)] = line.substr(at + separator.size());
        }
        filter = std::make_shared<ReplaceFilter>(rules);
      } else {
        std::istringstream ruleFile(ruleText);
        try {
          filter = std::make_shared<ReplaceFilter>(ruleFile, separator);
        } catch (const InputFormatException& e) {
          FUZZ_CHECK(e.getErrorCount() > 0, "rules: " + fuzz::show(ruleText));
          for (int i = 0; i < e.getErrorCount(); ++i) FUZZ_CHECK(e.getLineNumber(i) > 0, fuzz::show(ruleText));
          break;
        }
        // The rules the reader kept: every good line, the later of two with
        // the same left-hand side, CR before LF dropped.
        std::istringstream lines(ruleText);
        std::string line;
        while (std::getline(lines, line)) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          std::size_t at = line.find(separator);
          if (at == std::string::npos || at == 0) continue;
          rules[line.substr(0, at)] = line.substr(at + separator.size());
        }
      }
      const std::string output = runChecked(*filter, text, seed);
      const std::string expected = replaceByPositionTable(rules, text);
      FUZZ_CHECK(output == expected, "rules: " + fuzz::show(ruleText) + "\ninput: " + fuzz::show(text) +
                                         "\noutput: " + fuzz::show(output) + "\nexpected: " + fuzz::show(expected));
      break;
    }
    case 5: {
      const char* separators[] = {"\xE2\x8F\x8E", "", "~"};
      SentenceFilter filter(separators[input.below(3)]);
      const std::string text = input.rest();
      const std::string output = runChecked(filter, text, seed);
      FUZZ_CHECK(isSubsequence(text, output), "input: " + fuzz::show(text) + "\noutput: " + fuzz::show(output));
      checkUtf8Kept(text, output);
      break;
    }
    case 6: {
      SpaceFilter filter;
      const std::string text = input.rest();
      checkUtf8Kept(text, runChecked(filter, text, seed));
      break;
    }
    default: {
      const std::string list = input.until(0);
      const bool include = input.flag();
      const bool dropDigits = input.flag();
      std::istringstream listStream(list);
      DropFilter filter(listStream, include, dropDigits);
      const std::string text = input.rest();
      checkUtf8Kept(text, runChecked(filter, text, seed));
      break;
    }
  }
  return 0;
}
