// Checks of the filter chain the engine builds from its configuration: which
// filters, in which order and in which mode, and the failures of its lists.
#include <boost/test/unit_test.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TesselDriverSupport.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/ChineseFilter.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/HtmlFilter.h"
#include "streamfilters/ReplaceFilter.h"
#include "streamfilters/SentenceFilter.h"
#include "streamfilters/SpaceFilter.h"
#include "streamfilters/UnicodeFilter.h"
#include "tessel/engine/EnglishFilter.h"
#include "tessel/engine/PorterFilter.h"
#include "tessel/engine/PunctuationFilter.h"
#include "tessel/engine/WordFilter.h"

using namespace driverprobe;

namespace {

// True when the object behind the pointer is a T or a class derived from T; a null pointer gives
// false. The dynamic cast is needed because the chain holds its filters by their common base.
template <class T>
bool is(const std::shared_ptr<StreamFilter>& filter) {
  return std::dynamic_pointer_cast<T>(filter) != nullptr;
}

// Turns a filter into the short name the expected chains are written in, by trying the types one
// after another. A null pointer, or a filter of none of these types, gives "?", which no expected
// chain contains, so an unknown filter makes a comparison fail instead of going unnoticed.
std::string nameOf(const std::shared_ptr<StreamFilter>& filter) {
  if (is<UnicodeFilter>(filter)) return "unicode";
  if (is<HtmlFilter>(filter)) return "html";
  if (is<CharacterFilter>(filter)) return "character";
  if (is<ReplaceFilter>(filter)) return "replace";
  if (is<ChineseFilter>(filter)) return "chinese";
  if (is<SentenceFilter>(filter)) return "sentence";
  if (is<WordFilter>(filter)) return "word";
  if (is<EnglishFilter>(filter)) return "english";
  if (is<PunctuationFilter>(filter)) return "punctuation";
  if (is<DropFilter>(filter)) return "drop";
  if (is<PorterFilter>(filter)) return "porter";
  if (is<SpaceFilter>(filter)) return "space";
  return "?";
}

// Names the engine's filters in the order it holds them. The result is compared as a whole list,
// so a missing, extra, doubled or misplaced filter fails alike.
std::vector<std::string> chainOf(const TestEngine& engine) {
  std::vector<std::string> names;
  for (const std::shared_ptr<StreamFilter>& filter : engine.filters) {
    names.push_back(nameOf(filter));
  }
  return names;
}

// Gives the first filter with that name, as the very object in the chain and not a copy. Null
// means there is none; the order test relies on that, as it compares the result with the engine's
// own drop filter also where no drop filter is expected.
std::shared_ptr<StreamFilter> find(const TestEngine& engine, const std::string& name) {
  for (const std::shared_ptr<StreamFilter>& filter : engine.filters) {
    if (nameOf(filter) == name) {
      return filter;
    }
  }
  return nullptr;
}

// List files for the options that need one.
struct Lists {
  // Writes the lists on construction, so a Lists object must exist before an engine reads them.
  // The include list has a capital and a trailing comma on purpose: later checks expect plain
  // "alpha" and "beta" from it.
  Lists() : folder(freshFolder("lists")) {
    writeBytes(folder / "characters.txt", "#");
    writeBytes(folder / "replace.txt", "colour->color\n");
    writeBytes(folder / "drop.txt", "the a\n");
    writeBytes(folder / "include.txt", "Alpha\nbeta,\n");
  }
  // Joins a name to the folder without looking whether the file exists, so it also serves for a
  // file that is meant to be missing.
  std::string path(const char* name) const { return (folder / name).string(); }
  fs::path folder;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(FilterChainOrder)

BOOST_AUTO_TEST_CASE(each_option_puts_its_filter_in_its_place) {
  // Must outlive the cases below, whose lambdas hold it by reference and ask for its paths only
  // when they are called.
  Lists lists;
  // One row: the change made to a default configuration, and the whole chain that must follow from
  // it.
  struct Case {
    const char* name;
    std::function<void(TesselConfig&)> set;
    std::vector<std::string> chain;
  };
  // Each row is read against "defaults": the html row has one name more, right after "unicode",
  // while the row without sentence marks has one name fewer.
  const Case cases[] = {
      {"defaults", [](TesselConfig&) {}, {"unicode", "sentence", "word", "punctuation", "space"}},
      {"html", [](TesselConfig& c) { c.filterHtml = true; },
       {"unicode", "html", "sentence", "word", "punctuation", "space"}},
      {"characters",
       [&](TesselConfig& c) {
         c.filterCharacters = true;
         c.characterFile = lists.path("characters.txt");
       },
       {"unicode", "character", "sentence", "word", "punctuation", "space"}},
      {"replace",
       [&](TesselConfig& c) {
         c.doReplace = true;
         c.replaceFile = lists.path("replace.txt");
       },
       {"unicode", "replace", "sentence", "word", "punctuation", "space"}},
      {"chinese", [](TesselConfig& c) { c.chineseFilter = true; },
       {"unicode", "chinese", "sentence", "word", "punctuation", "space"}},
      {"no sentence marks", [](TesselConfig& c) { c.linkUntilSentenceEnd = false; },
       {"unicode", "word", "punctuation", "space"}},
      {"english", [](TesselConfig& c) { c.filterEngEndings = true; },
       {"unicode", "sentence", "word", "english", "punctuation", "space"}},
      {"english is", [](TesselConfig& c) { c.filterEngIsEnding = true; },
       {"unicode", "sentence", "word", "english", "punctuation", "space"}},
      {"punctuation kept", [](TesselConfig& c) { c.removePunct = false; },
       {"unicode", "sentence", "word", "space"}},
      {"numbers dropped", [](TesselConfig& c) { c.includeNumbers = false; },
       {"unicode", "sentence", "word", "punctuation", "drop", "space"}},
      {"drop list",
       [&](TesselConfig& c) {
         // The drop list, the include list and the dropping of numbers share one filter: each of
         // these three rows expects a single "drop" in the same place, between "punctuation" and
         // "space".
         c.doDrop = true;
         c.dropFile = lists.path("drop.txt");
       },
       {"unicode", "sentence", "word", "punctuation", "drop", "space"}},
      {"include list",
       [&](TesselConfig& c) {
         c.doInclude = true;
         c.includeFile = lists.path("include.txt");
       },
       {"unicode", "sentence", "word", "punctuation", "drop", "space"}},
      {"porter", [](TesselConfig& c) { c.porter = true; },
       {"unicode", "sentence", "word", "punctuation", "porter", "space"}},
      {"everything",
       [&](TesselConfig& c) {
         // Switches on what is needed for all twelve names at once. The include list stays off,
         // because it cannot be combined with the drop list. The expected order also fixes that
         // words are dropped before they are stemmed.
         c.filterHtml = c.filterCharacters = c.doReplace = c.chineseFilter = c.filterEngEndings = c.porter = true;
         c.characterFile = lists.path("characters.txt");
         c.replaceFile = lists.path("replace.txt");
         c.doDrop = true;
         c.dropFile = lists.path("drop.txt");
       },
       {"unicode", "html", "character", "replace", "chinese", "sentence", "word", "english", "punctuation", "drop",
        "porter", "space"}},
  };
  for (const Case& c : cases) {
    // A new engine for each row keeps the options of one row out of the next.
    TestEngine engine;
    c.set(engine.config);
    engine.initFilters();
    BOOST_TEST(chainOf(engine) == c.chain, c.name);
    // Compares pointers: the Unicode filter the engine keeps on the side must be the same object
    // as the head of its chain.
    BOOST_TEST(engine.unicodeFilter == engine.filters.front(), c.name);
    // Holds in both directions: the same object where the chain has a drop filter, and null on
    // both sides where it has none.
    BOOST_TEST(engine.dropFilter == find(engine, "drop"), c.name);
  }
}

// A new chain replaces the old one, also the drop filter the engine keeps.
BOOST_AUTO_TEST_CASE(the_chain_is_built_afresh) {
  TestEngine engine;
  engine.config.includeNumbers = false;
  engine.initFilters();
  BOOST_TEST(engine.dropFilter != nullptr);
  engine.config.includeNumbers = true;
  // The second call is on the same engine. Were the new filters added to the old ones, the list
  // would have eleven names, six and five, instead of five; a drop filter kept from the first call
  // would show in the last check.
  engine.initFilters();
  BOOST_TEST(chainOf(engine) == (std::vector<std::string>{"unicode", "sentence", "word", "punctuation", "space"}));
  BOOST_TEST(engine.dropFilter == nullptr);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FilterChainModes)

BOOST_AUTO_TEST_CASE(the_filters_are_built_in_the_configured_mode) {
  Lists lists;
  // One row: the option, the name of the filter to pick from the built chain, and what that filter
  // alone makes of the input.
  struct Case {
    const char* name;
    std::function<void(TesselConfig&)> set;
    const char* filter;
    const char* input;
    const char* output;
  };
  // The outputs come from a single filter, so they keep spaces that are not yet tidied. In the
  // three English rows each option acts on its own: without the "is" option "it's" stays, and with
  // it alone "can't" stays. The last input is written as two literals because "b" is a hex digit
  // and would otherwise be taken into the escape.
  const Case cases[] = {
      {"compounds combined", [](TesselConfig&) {}, "punctuation", "e-mail and/or", "email andor"},
      {"compounds kept", [](TesselConfig& c) { c.keepCompounds = true; }, "punctuation", "e-mail and/or",
       "e-mail and/or"},
      {"compounds split", [](TesselConfig& c) { c.seperateCompounds = true; }, "punctuation", "e-mail",
       "e mail"},
      {"all endings", [](TesselConfig& c) { c.filterEngEndings = c.filterEngIsEnding = true; }, "english",
       "it's can't", "it is  ca not "},
      {"endings without is", [](TesselConfig& c) { c.filterEngEndings = true; }, "english", "it's can't",
       "it's  ca not "},
      {"is alone", [](TesselConfig& c) { c.filterEngIsEnding = true; }, "english", "it's can't",
       "it is  can't "},
      {"digit words", [](TesselConfig& c) { c.includeNumbers = false; }, "drop", "in 2015 the mp3 era",
       "in   the   era "},
      {"drop list with digits",
       [&](TesselConfig& c) {
         // Both reasons to drop work in one pass: "the" goes by the list, "2015" and "mp3" by
         // their digits. A kept word gets a space after it and the spaces between words remain, so
         // "in" is followed by five: its own and the four around the three dropped words.
         c.doDrop = true;
         c.dropFile = lists.path("drop.txt");
         c.includeNumbers = false;
       },
       "drop", "in 2015 the mp3 era", "in     era "},
      {"include list", [&](TesselConfig& c) {
         // Here the list says what stays: "2" and "gamma" are not on it and go. "beta" ends with
         // two spaces, its own and the one that stood before "gamma".
         c.doInclude = true;
         c.includeFile = lists.path("include.txt");
       },
       "drop", "alpha 2 beta gamma", "alpha   beta  "},
      {"characters deleted",
       [&](TesselConfig& c) {
         c.filterCharacters = true;
         c.characterFile = lists.path("characters.txt");
       },
       "character", "#tag #two", "tag two"},
      {"replacement rules",
       [&](TesselConfig& c) {
         c.doReplace = true;
         c.replaceFile = lists.path("replace.txt");
       },
       "replace", "colour", "color"},
      {"unicode replacement", [](TesselConfig&) {}, "unicode", "a\xFF" "b", "a b"},
  };
  for (const Case& c : cases) {
    TestEngine engine;
    c.set(engine.config);
    engine.initFilters();
    std::shared_ptr<StreamFilter> filter = find(engine, c.filter);
    // Ends the test here if the chain lacks the filter, since the next line calls through the
    // pointer.
    BOOST_REQUIRE_MESSAGE(filter != nullptr, c.name);
    BOOST_TEST(filter->filterStr(c.input) == c.output, c.name);
  }
}

BOOST_AUTO_TEST_CASE(the_include_list_names_the_matrix_columns) {
  Lists lists;
  TestEngine engine;
  engine.config.doInclude = true;
  engine.config.includeFile = lists.path("include.txt");
  engine.initFilters();
  // The include list alone is enough to get a drop filter. The entries "Alpha" and "beta," come
  // back in lower case and without the comma.
  BOOST_TEST(engine.dropFilter->getIncludeList() == (std::vector<std::string>{"alpha", "beta"}));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FilterChainFailures)

// What a file logs when its chain cannot be built; the drop and include
// conflict shows only once the character and replacement lists have been read.
BOOST_AUTO_TEST_CASE(list_failures_and_the_drop_include_conflict) {
  Lists lists;
  writeBytes(lists.folder / "news.txt", "alpha beta alpha beta alpha beta\n");
  writeBytes(lists.folder / "bad-rules.txt", "a->b\nno separator\n\n->x\nc->d->e\n");
  writeBytes(lists.folder / "undecodable.txt", "words\nand\xFF\n");
  const std::string missing = lists.path("missing.txt");
  const std::string badRules = lists.path("bad-rules.txt");
  // The reader goes on after a bad line: one heading, one message for each bad line in file order,
  // then the closing message.
  const std::vector<std::string> ruleErrors = {
      "There was a problem reading " + badRules,
      "Seperator (->) not found. Line 2: 'no separator'",
      "No left-hand side found. Line 4: '->x'",
      "Found multiple seperators (->). Line 5: 'c->d->e'",
      "Reading failed.",
  };
  const std::string conflict = "Drop and include operations are not supported at the same time.";
  // Asks for both operations with two readable lists, so that the conflict itself is the only
  // thing wrong. The rows call it first and then add a further list.
  auto both = [&](TesselConfig& c) {
    c.doDrop = c.doInclude = true;
    c.dropFile = lists.path("drop.txt");
    c.includeFile = lists.path("include.txt");
  };
  struct Case {
    const char* name;
    std::function<void(TesselConfig&)> set;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"conflict after good lists",
       [&](TesselConfig& c) {
         both(c);
         c.filterCharacters = c.doReplace = true;
         c.characterFile = lists.path("characters.txt");
         c.replaceFile = lists.path("replace.txt");
       },
       {conflict}},
      {"missing character list before the conflict",
       [&](TesselConfig& c) {
         // The expected errors hold the missing list and not the conflict: building the chain ends
         // at the first failure.
         both(c);
         c.filterCharacters = true;
         c.characterFile = missing;
       },
       {"Problem with character filter : Failed to open file\n\tFilename: " + missing}},
      {"bad rules before the conflict",
       [&](TesselConfig& c) {
         both(c);
         c.doReplace = true;
         c.replaceFile = badRules;
       },
       ruleErrors},
      {"missing replacement list",
       [&](TesselConfig& c) {
         c.doReplace = true;
         c.replaceFile = missing;
       },
       {"Problem with replacement list : Failed to open file\n\tFilename: " + missing}},
      {"missing drop list",
       [&](TesselConfig& c) {
         c.doDrop = true;
         c.dropFile = missing;
       },
       {"Problem with drop list : Failed to open file\n\tFilename: " + missing}},
      {"undecodable include list",
       [&](TesselConfig& c) {
         c.doInclude = true;
         c.includeFile = lists.path("undecodable.txt");
       },
       {"Problem with include list : Invalid character(s) in line 2, field 1.\n\tFilename: " + lists.path("undecodable.txt")}},
  };
  for (const Case& c : cases) {
    // Made before the engine and anew for each row, so the errors compared are those of this row
    // alone.
    LogCapture log;
    TestEngine engine;
    c.set(engine.config);
    // No call of initFilters here: processing the file builds the chain itself, and a failure
    // there must end the work on that file.
    engine.processFile(lists.path("news.txt"));
    BOOST_TEST(log.at(LOG_ERROR) == c.errors, c.name);
    BOOST_TEST(!log.hasPrefix("Filtering text."), c.name);
    // The rows share one folder, so a word file written by one row would also fail the rows after
    // it.
    BOOST_TEST(!fs::exists(lists.folder / "news.wrd"), c.name);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FilterChainRun)

// The sentence mark reaches the counter through every word filter, also
// with stemming: no pair crosses a sentence end.
BOOST_AUTO_TEST_CASE(sentence_marks_survive_the_whole_chain) {
  fs::path folder = freshFolder("marks");
  writeBytes(folder / "news.txt", "Cats run. Dogs' bark! Cats run. Dogs' bark! Cats run. Dogs' bark!\n");
  TestEngine engine;
  // The stemmer and both English endings options are on together, as these are the filters that
  // rewrite words and could damage the mark.
  engine.config.porter = engine.config.filterEngEndings = engine.config.filterEngIsEnding = true;
  engine.config.outputClean = true;
  // Minimums of 1 keep the words and pairs of this short text from being left out of the files for
  // being rare.
  engine.config.minWordFreq = 1;
  engine.config.minPairFreq = 1;
  engine.processFile((folder / "news.txt").string());
  const std::string mark = SENTENCE_MARK;
  // What one round of the text becomes: words in lower case and stemmed, and a mark in place of
  // both the full stop and the exclamation mark.
  const std::string sentences = "cat run " + mark + " dog bark " + mark + " ";
  // The clean text starts with the UTF-8 byte order mark and ends with four line ends.
  BOOST_TEST(readBytes(folder / "news_clean.txt") ==
             "\xEF\xBB\xBF" + sentences + sentences + sentences + "\r\n\r\n\r\n\r\n");
  // Pair lines: both words left in 6 bytes (the longest word and 2), two
  // spaces after each.
  auto pairLine = [](const std::string& a, const std::string& b) {
    // The longest word, "bark", has 4 letters, so a column takes 4 + 2 + 2 = 8 bytes: "cat" is
    // followed by five spaces. The leading line feed ties the match to the start of a line, and
    // the final "0" is the first digit of the weight.
    return "\n" + a + std::string(8 - a.size(), ' ') + b + std::string(8 - b.size(), ' ') + "0";
  };
  const std::string pairs = readBytes(folder / "news.pr");
  BOOST_TEST(pairs.find(pairLine("cat", "run")) != std::string::npos);
  BOOST_TEST(pairs.find(pairLine("dog", "bark")) != std::string::npos);
  // These words are neighbours but for a mark: "run" and "dog" across the full stop, "bark" and
  // "cat" across the exclamation mark into the next round. The two pairs found above show that the
  // line pattern does match, so a miss here means the pair is absent.
  BOOST_TEST(pairs.find(pairLine("run", "dog")) == std::string::npos);
  BOOST_TEST(pairs.find(pairLine("bark", "cat")) == std::string::npos);
}

BOOST_AUTO_TEST_SUITE_END()
