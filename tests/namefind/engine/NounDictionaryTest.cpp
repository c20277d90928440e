// The noun dictionary on tables of examples: what learning stores (and
// under which group), and what finding records where learned nouns overlap.
#include <boost/test/unit_test.hpp>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "namefind/engine/NounDictionary.h"

namespace {

using Nouns = std::set<std::string>;
using Groups = std::vector<Nouns>;

// Each call hands over a fresh stream, and one call is one section: it begins at a sentence start,
// and no run crosses from one call into the next.
void learn(NounDictionary& dictionary, const std::string& text) {
  std::istringstream in(text);
  dictionary.learn(in);
}

void extract(NounDictionary& dictionary, const std::string& text) {
  std::istringstream in(text);
  dictionary.extract(in);
}

// groups counts runs of capitalised words, including those that store nothing new. maxWords is the
// length of the longest run, counted without a word dropped at a sentence start.
struct LearnCase {
  const char* what;
  std::vector<std::string> sections;  // one learn call each
  Nouns learned;
  int groups;
  std::size_t maxWords;
};

const LearnCase kLearnCases[] = {
    {"a run after the sentence start keeps all its words", {"hi. my name is Orvel Tamber"},
     {"Orvel Tamber", "Tamber"}, 1, 2},
    {"every capitalised word begins a sentence",
     {"This is some text. This is some text? This is some text! This is some text."}, {}, 0, 0},
    {"a word before a sentence end and the section's last word are runs of their own",
     {"This is some Text. This is some Word? This is some Sentence! This is some End"},
     {"Text", "Word", "Sentence", "End"}, 4, 1},
    {"a lower-case word uses up the sentence start",
     {"This Text some more. This Word some more? this Sentence some more! "}, {"Text", "Word", "Sentence"}, 3, 1},
    {"brackets, commas and colons end runs",
     {"This is some text (Orvel Tamber) some text, Proper Noun, is working: Word."},
     {"Orvel Tamber", "Tamber", "Proper Noun", "Noun", "Word"}, 3, 2},
    {"punctuation is trimmed from both ends of a word", {"some '-Orvel-' "}, {"Orvel"}, 1, 1},
    {"each comma ends a run", {"Names: Tamber, Brenno, Pellut. "}, {"Tamber", "Brenno", "Pellut"}, 3, 1},
    {"every call starts at a sentence start and the dictionary accumulates", {"Name: Tamber", "Name: Brenno"},
     {"Tamber", "Brenno"}, 2, 1},
    {"a title ending in a full stop ends a sentence", {"Dr. Orvel Tamber left."}, {"Tamber"}, 1, 1},
    {"a title after a lower-case word is stored", {"met Dr. Orvel Tamber left."}, {"Dr", "Tamber"}, 2, 1},
    {"a sentence start drops the first word only", {"met Orvel Tamber Brenno. Orvel Tamber Brenno left."},
     {"Orvel Tamber Brenno", "Tamber Brenno", "Brenno"}, 2, 3},
    {"an all-capitals word ends a run and is not stored", {"met Orvel NASA Tamber and ABC"},
     {"Orvel", "Tamber"}, 2, 1},
    {"capitalised words that are not all capitals", {"met B52 X-ray ABc I"}, {"B52 X-ray ABc I", "X-ray ABc I",
     "ABc I"}, 1, 4},
    {"a one-byte word is never stored alone", {"then I left, met Orvel I"}, {"Orvel I"}, 2, 2},
    {"a run of a lone one-byte word still gets a group and counts", {"then I left"}, {}, 1, 1},
    {"a two-byte word is stored", {"met Al and A and Bo"}, {"Al", "Bo"}, 3, 1},
    {"a word whose first byte is not ASCII neither begins nor continues a run",
     {"met \xC3\x98rvel Tamber and Orvel \xC3\x98rvel Brenno"}, {"Tamber", "Orvel", "Brenno"}, 3, 1},
    {"non-ASCII bytes at a word's end neither end the run nor are lost",
     {"met Orvel\xE2\x80\x9D Tamber"}, {"Orvel\xE2\x80\x9D Tamber", "Tamber"}, 1, 2},
    {"a tilde in the text is a sentence mark", {"met Orvel~ Tamber Brenno"}, {"Orvel", "Brenno"}, 2, 1},
    {"a control byte stays in the learned noun", {"met Orv\x01" "el Tamber"}, {"Orv\x01" "el Tamber", "Tamber"}, 1,
     2},
    {"a blank line ends a sentence", {"met Orvel\n\nTamber Brenno left"}, {"Orvel", "Brenno"}, 2, 1},
    {"a line break alone does not", {"met Orvel\nTamber left"}, {"Orvel Tamber", "Tamber"}, 1, 2},
    {"an ellipsis ends no sentence", {"met Orvel... Tamber Brenno"}, {"Orvel", "Tamber Brenno", "Brenno"}, 2, 2},
    {"empty and blank text learn nothing", {"", "  \n\t "}, {}, 0, 0},
};

}  // namespace

BOOST_AUTO_TEST_SUITE(Learning)

BOOST_AUTO_TEST_CASE(a_new_dictionary_is_empty) {
  // The starting state matters to callers: a maximum of zero words means that nothing has been
  // learned.
  NounDictionary dictionary;
  BOOST_TEST(dictionary.getLearned().empty());
  BOOST_TEST(dictionary.getExtracted().empty());
  BOOST_TEST(dictionary.getExtractedVector().empty());
  BOOST_TEST(dictionary.getMaxWords() == 0u);
  BOOST_TEST(dictionary.getGroupCount() == 0);
}

BOOST_AUTO_TEST_CASE(stores_the_trailing_parts_of_every_run) {
  for (const LearnCase& c : kLearnCases) {
    BOOST_TEST_CONTEXT(c.what) {
      NounDictionary dictionary;
      // All sections of a case go into the same dictionary, so nouns, groups and the maximum add
      // up over the calls.
      for (const std::string& section : c.sections) learn(dictionary, section);
      BOOST_TEST(dictionary.getLearned() == c.learned, boost::test_tools::per_element());
      BOOST_TEST(dictionary.getGroupCount() == c.groups);
      BOOST_TEST(dictionary.getMaxWords() == c.maxWords);
      // Learning finds nothing: one empty set per run.
      BOOST_TEST(dictionary.getExtractedVector() == Groups(static_cast<std::size_t>(c.groups)));
      BOOST_TEST(dictionary.getExtracted().empty());
    }
  }
}

BOOST_AUTO_TEST_CASE(a_trailing_part_keeps_the_group_of_the_run_that_first_stored_it) {
  NounDictionary dictionary;
  learn(dictionary, "met Orvel Tamber and Brenno Tamber");
  extract(dictionary, "Tamber alone");
  // The first run stored "Tamber" as its own trailing part. The second run adds only "Brenno
  // Tamber" and finds "Tamber" taken, so the match is recorded under group 0 and group 1 stays
  // empty.
  BOOST_TEST(dictionary.getExtractedVector() == (Groups{{"Tamber"}, {}}));
}

BOOST_AUTO_TEST_SUITE_END()

namespace {

// found has one entry for each learned run, in the order of learning. A run whose nouns were not
// met keeps an empty set, so {{}} means one run with nothing found.
struct FindCase {
  const char* what;
  const char* learned;
  const char* searched;
  Groups found;
};

// In "Orvel Tamber Brenno", with "Orvel Tamber" and "Tamber Brenno" learned, the match at the
// first word takes two words and the search goes on behind them, so only "Brenno" is left.
// Searched words lose punctuation and control bytes but learned ones keep an inner control byte,
// so such a noun cannot match. Literals are split after an escape like \x01 because a following e
// or b would be read as another hex digit.
const FindCase kFindCases[] = {
    {"a noun learned before a comma", "nouns: Tamber,", "abc Tamber def", {{"Tamber"}}},
    {"nothing in a text without it", "nouns: Tamber", "abc def", {{}}},
    {"lookups are case-sensitive", "nouns: Tamber", "abc tamber def", {{}}},
    {"the whole run", "nouns: Orvel Tamber", "abc Orvel Tamber def", {{"Orvel Tamber"}}},
    {"a trailing part alone", "nouns: Orvel Tamber", "abc Tamber def", {{"Tamber"}}},
    {"two runs side by side", "nouns: Orvel Tamber, Brenno", "abc Abc Orvel Tamber Brenno def",
     {{"Orvel Tamber"}, {"Brenno"}}},
    {"a group holds every noun it found", "nouns: Orvel Tamber, Brenno", "abc Abc Orvel Tamber, Brenno, Tamber def",
     {{"Orvel Tamber", "Tamber"}, {"Brenno"}}},
    {"punctuation between words does not stop a match", "nouns: Orvel Tamber, Brenno",
     "abc Abc Orvel Tamber Brenno Tamber def", {{"Orvel Tamber", "Tamber"}, {"Brenno"}}},
    {"leftmost first, then longest", "met Orvel Tamber, and Tamber Brenno", "Orvel Tamber Brenno",
     {{"Orvel Tamber"}, {"Brenno"}}},
    {"the longest noun at a position wins", "met Orvel Tamber Brenno",
     "x Tamber Brenno y Orvel Tamber Brenno z Brenno", {{"Orvel Tamber Brenno", "Tamber Brenno", "Brenno"}}},
    {"a sentence end inside a noun does not stop a match", "met Orvel Tamber", "left Orvel. Tamber came",
     {{"Orvel Tamber"}}},
    {"a noun found at the end of the text", "met Orvel Tamber", "came Orvel Tamber", {{"Orvel Tamber"}}},
    {"a leading part of a run is no noun", "met Orvel Tamber Brenno", "came Orvel Tamber", {{}}},
    {"a learned noun holding a control byte is never found", "met Orv\x01" "el Tamber",
     "met Orv\x01" "el Tamber and Orvel Tamber", {{"Tamber"}}},
    {"control bytes leave the searched words", "met Orvel Tamber", "met Orv\x02" "el Tam\x03" "ber",
     {{"Orvel Tamber"}}},
    {"a one-byte word is found only inside longer nouns", "then Orvel I left", "I met Orvel I",
     {{"Orvel I"}}},
};

}  // namespace

BOOST_AUTO_TEST_SUITE(Finding)

BOOST_AUTO_TEST_CASE(records_the_longest_noun_at_the_leftmost_position) {
  for (const FindCase& c : kFindCases) {
    BOOST_TEST_CONTEXT(c.what) {
      NounDictionary dictionary;
      learn(dictionary, c.learned);
      extract(dictionary, c.searched);
      BOOST_TEST(dictionary.getExtractedVector() == c.found);
      // The flat set must be exactly the union of the groups, so the two ways of asking for
      // results cannot drift apart.
      Nouns all;
      for (const Nouns& group : c.found) all.insert(group.begin(), group.end());
      BOOST_TEST(dictionary.getExtracted() == all, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(reads_nothing_before_anything_was_learned) {
  NounDictionary dictionary;
  learn(dictionary, "nouns: ");
  std::istringstream text("abc Tamber def");
  dictionary.extract(text);
  // With no nouns there is nothing to find, so extract returns before it touches the stream. Had
  // the text been read to its end, tellg would give -1 instead of 0.
  BOOST_TEST(text.tellg() == std::streampos(0));
  BOOST_TEST(dictionary.getExtracted().empty());
}

BOOST_AUTO_TEST_CASE(a_group_whose_nouns_are_only_met_inside_longer_ones_stays_empty) {
  NounDictionary dictionary;
  const std::string text = "met Orvel Tamber. Tamber Brenno met Orvel Tamber Brenno.";
  // This makes three groups. "Orvel Tamber" comes first; the next run loses "Tamber" to the
  // sentence start and stores only "Brenno"; the last stores "Orvel Tamber Brenno" and "Tamber
  // Brenno". "Brenno" never stands alone in the text, so its group finds nothing.
  learn(dictionary, text);
  extract(dictionary, text);
  BOOST_TEST(dictionary.getExtractedVector() ==
             (Groups{{"Orvel Tamber"}, {}, {"Orvel Tamber Brenno", "Tamber Brenno"}}));
  // getFoundGroups leaves out the empty group and keeps the order of the others, so its positions
  // are not group numbers.
  BOOST_TEST(dictionary.getFoundGroups() ==
             (std::vector<std::vector<std::string>>{{"Orvel Tamber"}, {"Orvel Tamber Brenno", "Tamber Brenno"}}));
}

BOOST_AUTO_TEST_CASE(learning_after_finding_extends_what_later_finding_sees) {
  NounDictionary dictionary;
  learn(dictionary, "met Orvel Tamber");
  extract(dictionary, "x Tamber Brenno");
  learn(dictionary, "met Tamber Brenno");
  extract(dictionary, "x Tamber Brenno");
  // "Tamber" comes from the first search, when "Brenno" was still unknown. Results add up and are
  // not revised: the second search finds the longer noun for its new group and leaves the earlier
  // find in place.
  BOOST_TEST(dictionary.getExtractedVector() == (Groups{{"Tamber"}, {"Tamber Brenno"}}));
}

// The two-sentence report of the engine checks, as one section.
BOOST_AUTO_TEST_CASE(the_worked_example) {
  const std::string text =
      "The report names Orvel Tamber Brenno and Pellut. Later Orvel Tamber Brenno met Tamber Brenno and Pellut "
      "again.\n";
  NounDictionary dictionary;
  learn(dictionary, text);
  BOOST_TEST(dictionary.getLearned() == (Nouns{"Brenno", "Tamber Brenno", "Orvel Tamber Brenno", "Pellut"}),
             boost::test_tools::per_element());
  BOOST_TEST(dictionary.getMaxWords() == 3u);
  // There are five runs: the long noun, "Pellut", the long noun again behind the dropped "Later",
  // "Tamber Brenno", and "Pellut" again. The last three store nothing new, so their groups stay
  // empty below, and "Tamber Brenno" is recorded in group 0, whose run stored it first. "Brenno"
  // is learned but met only inside longer nouns.
  BOOST_TEST(dictionary.getGroupCount() == 5);
  extract(dictionary, text);
  BOOST_TEST(dictionary.getExtractedVector() ==
             (Groups{{"Orvel Tamber Brenno", "Tamber Brenno"}, {"Pellut"}, {}, {}, {}}));
}

BOOST_AUTO_TEST_SUITE_END()
