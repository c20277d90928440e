/*
 * Loads text into a TextStorage, which cuts it into labelled sections, and checks what its cursor
 * then shows. Text goes in through addText; a selection by select or requestAll has to follow
 * before isValid, next, read, update and currentText have a section to work on. The load tables
 * run through checkLoads, which uses load and sections to turn a store into pairs of label and
 * text. Further groups cover copies and assignments, inputs that cannot seek, and direct access to
 * the current text.
 */
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "utils/SelectValidator.h"
#include "utils/TextStorage.h"

namespace {

struct Section {
  std::string first;   // label
  std::string second;  // text
};

// The per_element comparisons need this operator, and the one below to print a mismatch. Both sit
// in the namespace of Section so that argument-dependent lookup finds them from inside Boost.Test.
bool operator==(const Section& a, const Section& b) { return a.first == b.first && a.second == b.second; }

std::ostream& operator<<(std::ostream& out, const Section& s) {
  return out << '[' << s.first << '|' << s.second << ']';
}

// Takes every section and notes the labels it is asked about, in order.
class LabelRecorder : public SelectValidator {
 public:
  LabelRecorder() : SelectValidator("") {}
  bool isSelected(const std::string& label) const override {
    labels.push_back(label);
    return true;
  }
  // Mutable because isSelected is const in the base class, yet has to record here.
  mutable std::vector<std::string> labels;
};

// Takes nothing.
class RejectAll : public SelectValidator {
 public:
  RejectAll() : SelectValidator("") {}
  bool isSelected(const std::string&) const override { return false; }
};

// Leaves the cursor where it is. An empty result can mean an empty section or no current section,
// so callers that care must ask isValid.
std::string readCurrent(const TextStorage& store) {
  std::ostringstream out;
  store.read(out);
  return out.str();
}

// Every section with its label, walked through the store's own cursor.
std::vector<Section> sections(TextStorage& store) {
  LabelRecorder recorder;
  // Starts a new selection on the caller's store, dropping the one it had, and the loop below
  // leaves the cursor past the end. The labels are filled during this call, so they are complete
  // before the walk begins.
  store.select(recorder);
  std::vector<Section> result;
  for (std::size_t i = 0; store.isValid(); store.next(), ++i) {
    // Labels are asked for in section order, so index i fits the i-th stop of the cursor. If the
    // cursor made more stops than there are labels, at() would throw.
    result.push_back({recorder.labels.at(i), readCurrent(store)});
  }
  // Catches the opposite case, a cursor that stops before it has shown each recorded section.
  BOOST_TEST(result.size() == recorder.labels.size());
  return result;
}

// Uses a new store for each call, so no section or setting carries over between rows.
std::vector<Section> load(bool split, int threshold, const std::string& text) {
  TextStorage store(split, threshold);
  std::istringstream in(text);
  BOOST_TEST(store.addText(in));
  return sections(store);
}

struct LoadCase {
  const char* name;
  bool split;
  int threshold;
  std::string input;
  std::vector<Section> expected;
};

void checkLoads(const std::vector<LoadCase>& cases) {
  for (const LoadCase& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::vector<Section> got = load(c.split, c.threshold, c.input);
      // Ends the test case on a size mismatch, because the loop below indexes both vectors with
      // the same i.
      BOOST_TEST_REQUIRE(got.size() == c.expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        BOOST_TEST_CONTEXT("section " << i) {
          BOOST_TEST(got[i].first == c.expected[i].first);
          BOOST_TEST(got[i].second == c.expected[i].second);
        }
      }
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(section_markers)

BOOST_AUTO_TEST_CASE(marker_lines_open_labelled_sections) {
  // A section with an empty label is open before the first line, so a leading marker leaves it
  // behind without text. Text lines are stored with "\n" added, and the end of input closes a last
  // line even if that line is empty: "x" becomes "x\n", but "x\n" becomes "x\n\n" and empty input
  // becomes "\n".
  checkLoads({
      {"one line without a line end", false, 0, "a bc", {{"", "a bc\n"}}},
      {"one line with a line end", false, 0, "x\n", {{"", "x\n\n"}}},
      {"three sections, last line unended", false, 0, "ab\n@@1\nc\n@@2\nd",
       {{"", "ab\n"}, {"@@1", "c\n"}, {"@@2", "d\n"}}},
      {"marker first, repeated label, inner @@", false, 0, "@@1\nc\n@@2\nd\n@@1\ne @@g\n",
       {{"", ""}, {"@@1", "c\n"}, {"@@2", "d\n"}, {"@@1", "e @@g\n\n"}}},
      {"two-digit labels", false, 0, "@@01\na\n@@11\nb\n",
       {{"", ""}, {"@@01", "a\n"}, {"@@11", "b\n\n"}}},
      {"CR LF lines", false, 0, "x\r\n@@1\r\ny\r\n", {{"", "x\n"}, {"@@1", "y\n\n"}}},
      {"only one CR is dropped", false, 0, "x\r\r\n", {{"", "x\r\n\n"}}},
      {"a lone CR is an empty line", false, 0, "\r\n", {{"", "\n\n"}}},
      {"@ and @x are text, @@ is a marker", false, 0, "@\n@x\n@@\ny",
       {{"", "@\n@x\n"}, {"@@", "y\n"}}},
      {"marker line with trailing blanks", false, 0, "@@ 2001 \nz", {{"", ""}, {"@@ 2001 ", "z\n"}}},
      {"empty input", false, 0, "", {{"", "\n"}}},
      {"empty lines without splitting", false, 0, "a\n\n\nb", {{"", "a\n\n\nb\n"}}},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(empty_line_split)

BOOST_AUTO_TEST_CASE(an_empty_line_ends_a_section_longer_than_the_threshold) {
  // The size is compared before the empty line is added: "abc\n" has 4 bytes and does not exceed a
  // threshold of 4, while "abcd\n" has 5 and splits. The empty line stays with the section it
  // ends, and the next section takes over the label. In "a\n\nb\n" the empty line read at the end
  // splits too, which leaves a last section without text.
  checkLoads({
      {"threshold 0", true, 0, "a\n\nb\n", {{"", "a\n\n"}, {"", "b\n\n"}, {"", ""}}},
      // An empty section holds 0 bytes, so an empty line there is text.
      {"empty lines at a section start are text", true, 0, "\n\na\n\n",
       {{"", "\n\n"}, {"", "a\n\n"}, {"", "\n"}}},
      {"a split keeps the label", true, 0, "@@1\nc\n\nd\n",
       {{"", ""}, {"@@1", "c\n\n"}, {"@@1", "d\n\n"}, {"@@1", ""}}},
      {"at the threshold: no split", true, 4, "abc\n\nx", {{"", "abc\n\nx\n"}}},
      {"one byte past it: split", true, 4, "abcd\n\nx", {{"", "abcd\n\n"}, {"", "x\n"}}},
      {"large threshold", true, 100000000, "a\n\nb\n", {{"", "a\n\nb\n\n"}}},
      {"negative threshold splits even empty sections", true, -1, "\na",
       {{"", "\n"}, {"", "a\n"}}},
      {"marker after a split", true, 0, "a\n\n@@2\nb", {{"", "a\n\n"}, {"", ""}, {"@@2", "b\n"}}},
  });
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(cursor)

BOOST_AUTO_TEST_CASE(read_repeats_and_next_runs_off_the_end) {
  TextStorage store(false, 0);
  std::istringstream in("a bc");
  store.addText(in);
  BOOST_TEST(!store.isValid());  // loading selects nothing
  store.requestAll();
  BOOST_TEST(store.isValid());
  BOOST_TEST(readCurrent(store) == "a bc\n");
  BOOST_TEST(readCurrent(store) == "a bc\n");
  store.next();
  BOOST_TEST(!store.isValid());
  // Moving on from the end must be harmless and must not wrap round to the first section.
  store.next();
  BOOST_TEST(!store.isValid());
  BOOST_TEST(readCurrent(store).empty());
}

BOOST_AUTO_TEST_CASE(read_appends_at_the_output_position) {
  TextStorage store(false, 0);
  std::istringstream in("xy");
  store.addText(in);
  store.requestAll();
  std::ostringstream out;
  out << ">";
  // Reading neither clears the output nor uses up the section, so two reads give the text twice
  // after the ">".
  store.read(out);
  store.read(out);
  BOOST_TEST(out.str() == ">xy\nxy\n");
}

BOOST_AUTO_TEST_CASE(update_replaces_the_text_exactly) {
  TextStorage store(false, 0);
  std::istringstream in("a bc");
  store.addText(in);
  store.requestAll();
  std::istringstream replacement("d");
  // An update stores the bytes as they come, without the line end that addText adds: "d" stays
  // "d".
  BOOST_TEST(store.update(replacement));
  // The update reads until the input is exhausted, which leaves eof and fail set; a caller must
  // clear the stream before using it again.
  BOOST_TEST(replacement.eof());
  BOOST_TEST(replacement.fail());
  BOOST_TEST(readCurrent(store) == "d");

  std::string big(100000, 'z');
  std::istringstream large(big);
  BOOST_TEST(store.update(large));
  BOOST_TEST(readCurrent(store) == big);
}

BOOST_AUTO_TEST_CASE(update_takes_only_what_is_left_of_the_input) {
  TextStorage store(false, 0);
  std::istringstream in("old");
  store.addText(in);
  store.requestAll();
  std::istringstream replacement("skip keep");
  std::string first;
  // Extraction stops in front of the blank, so " keep" with its leading blank is what remains for
  // the update.
  replacement >> first;
  BOOST_TEST(store.update(replacement));
  BOOST_TEST(readCurrent(store) == " keep");

  std::istringstream spent("");
  spent.get();  // eof and fail already set
  // A spent input still counts as a successful update and empties the section. The result tells
  // whether there was a section to replace, not whether any text arrived.
  BOOST_TEST(store.update(spent));
  BOOST_TEST(readCurrent(store).empty());
}

BOOST_AUTO_TEST_CASE(an_empty_section_leaves_the_output_good) {
  TextStorage store(false, 0);
  std::istringstream in("@@1\nx");
  store.addText(in);
  store.requestAll();  // first section: empty label, no text
  std::ostringstream out;
  // Inserting an empty stream buffer into an ostream sets failbit, so a read that copied that way
  // would spoil the output for later writes.
  store.read(out);
  BOOST_TEST(out.good());
  BOOST_TEST(out.str().empty());
}

BOOST_AUTO_TEST_CASE(selection_walks_only_the_accepted_sections) {
  TextStorage store(false, 0);
  std::istringstream in("@@1\nc\n@@2\nd\n@@1\ne @@g\n");
  store.addText(in);
  // Column 3 must equal 1, which takes the second and fourth of the four sections; next therefore
  // steps over both the marker and the text of "@@2".
  NormalSelectValidator ones("3.1.");
  store.select(ones);
  BOOST_TEST(store.isValid());
  BOOST_TEST(readCurrent(store) == "c\n");
  store.next();
  BOOST_TEST(store.isValid());
  BOOST_TEST(readCurrent(store) == "e @@g\n\n");
  store.next();
  BOOST_TEST(!store.isValid());

  // A new selection starts over, with the updates kept.
  store.requestAll();
  // Moves from the unlabelled first section to the first "@@1", the one where the new selection by
  // the same validator will start.
  store.next();
  std::istringstream filtered("C");
  store.update(filtered);
  store.select(ones);
  BOOST_TEST(readCurrent(store) == "C");
}

BOOST_AUTO_TEST_CASE(a_selection_of_nothing_reads_and_updates_nothing) {
  TextStorage store(false, 0);
  std::istringstream in("a\n@@1\nb");
  store.addText(in);
  // The validator is a temporary that is gone after this statement, so the checks below must work
  // without it.
  store.select(RejectAll());
  BOOST_TEST(!store.isValid());
  BOOST_TEST(readCurrent(store).empty());
  std::istringstream replacement("new");
  // With no current section the update has to refuse before it touches the input, so the caller
  // can still read the text from position 0.
  BOOST_TEST(!store.update(replacement));
  BOOST_TEST(replacement.good());
  BOOST_TEST(replacement.tellg() == std::streampos(0));
}

BOOST_AUTO_TEST_CASE(an_empty_store_has_nothing_to_request) {
  TextStorage store(true, 0);
  // A store that was never given text has no sections at all, unlike one loaded from empty input,
  // which has one.
  store.requestAll();
  BOOST_TEST(!store.isValid());
  std::istringstream replacement("new");
  BOOST_TEST(!store.update(replacement));
}

BOOST_AUTO_TEST_CASE(an_input_that_is_not_good_gives_one_empty_section) {
  for (std::ios::iostate state : {std::ios::eofbit, std::ios::failbit, std::ios::badbit}) {
    TextStorage store(false, 0);
    std::istringstream in("text");
    in.setstate(state);
    // Nothing is read, yet the call reports success and adds a section. Its text is "", whereas a
    // good but empty input gives "\n".
    BOOST_TEST(store.addText(in));
    std::vector<Section> got = sections(store);
    BOOST_TEST_REQUIRE(got.size() == 1u);
    BOOST_TEST(got[0].first == "");
    BOOST_TEST(got[0].second == "");
  }
}

BOOST_AUTO_TEST_CASE(later_text_joins_only_a_later_selection) {
  TextStorage store(false, 0);
  std::istringstream first("a\n@@1\nb");
  store.addText(first);
  store.requestAll();
  store.next();  // on "@@1"
  std::istringstream second("c\n@@2\nd");
  // Added text begins a section with an empty label of its own; "c" does not continue "@@1", where
  // the earlier text ended.
  store.addText(second);
  BOOST_TEST(readCurrent(store) == "b\n");  // the cursor did not move
  store.next();
  BOOST_TEST(!store.isValid());  // the new sections are not selected yet

  // Selects afresh, which brings in the sections of both loads in the order they were added.
  std::vector<Section> all = sections(store);
  const std::vector<Section> expected = {{"", "a\n"}, {"@@1", "b\n"}, {"", "c\n"}, {"@@2", "d\n"}};
  BOOST_TEST(all == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(ownership)

BOOST_AUTO_TEST_CASE(a_store_replaced_by_assignment_keeps_working) {
  TextStorage kept(false, 0);
  std::istringstream old("old\n@@1\nold");
  kept.addText(old);
  kept.requestAll();
  {
    TextStorage fresh(true, 0);
    // The source is destroyed at the end of this block, so the assigned store must not depend on
    // anything the source owned.
    kept = fresh;
  }
  // Assignment replaces the selection along with the sections, so the cursor that stood on "old"
  // is gone.
  BOOST_TEST(!kept.isValid());
  std::istringstream in("a\n\nb");
  kept.addText(in);  // the fresh store's settings: split at every empty line
  // Two sections show that the split setting was copied: with the settings kept had before, the
  // same input would give the single text "a\n\nb\n".
  const std::vector<Section> expected = {{"", "a\n\n"}, {"", "b\n"}};
  BOOST_TEST(sections(kept) == expected, boost::test_tools::per_element());

  kept = TextStorage(false, 0);
  BOOST_TEST(!kept.isValid());
  kept.requestAll();
  BOOST_TEST(!kept.isValid());
}

BOOST_AUTO_TEST_CASE(a_copy_has_texts_of_its_own) {
  TextStorage original(false, 0);
  std::istringstream in("shared?");
  original.addText(in);
  original.requestAll();
  TextStorage copy(original);
  std::istringstream replacement("changed");
  // Works without a new requestAll because the copy takes over the cursor as well as the texts.
  copy.update(replacement);
  BOOST_TEST(readCurrent(copy) == "changed");
  BOOST_TEST(readCurrent(original) == "shared?\n");
}

BOOST_AUTO_TEST_SUITE_END()

namespace {

// Hands out its text a few bytes at a time and cannot seek, like a pipe.
class TrickleSource : public std::streambuf {
 public:
  // The step must be at least 1, since with 0 the position would never advance.
  TrickleSource(std::string text, std::size_t step) : text(std::move(text)), step(step) {}

 protected:
  // Exposes the next piece of the text itself as the get area, without copying. For 10 bytes and a
  // step of 7 the pieces are 7 and 3 bytes long. Seeking fails because the seek functions of
  // std::streambuf are not overridden, and their defaults report failure.
  int_type underflow() override {
    if (position >= text.size()) return traits_type::eof();
    std::size_t length = std::min(step, text.size() - position);
    char* begin = &text[position];
    setg(begin, begin, begin + length);
    position += length;
    // The conversion keeps a byte of value 255 distinct from the end-of-file value. The byte is
    // shown, not consumed.
    return traits_type::to_int_type(*begin);
  }

 private:
  std::string text;
  std::size_t step;
  std::size_t position = 0;
};

std::string mixedText(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    // Lengths run from 0 to 96, so each 97th line is empty. One such cycle holds 4656 letters,
    // well above the threshold of 1000 used below, which gives the split runs real places to
    // split.
    text += std::string(i % 97, static_cast<char>('a' + i % 26));
    text += i % 3 == 0 ? "\r\n" : "\n";
    // With 20000 lines this adds four markers, from "@@4999" to "@@19999".
    if (i % 5000 == 4999) text += "@@" + std::to_string(i) + "\n";
  }
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(input_kinds)

BOOST_AUTO_TEST_CASE(an_unseekable_input_loads_like_a_seekable_one) {
  const std::string text = mixedText(20000);
  for (bool split : {false, true}) {
    BOOST_TEST_CONTEXT("split " << split) {
      // The seekable string stream sets the reference that the other source has to reproduce
      // exactly.
      std::vector<Section> expected = load(split, 1000, text);
      // Step 1 puts each CR and its LF in different pieces, and 7 and 70000 cut lines at varying
      // places. The text is just under 1 MiB, so the last step delivers it in one piece.
      for (std::size_t step : {std::size_t(1), std::size_t(7), std::size_t(70000), std::size_t(1) << 20}) {
        BOOST_TEST_CONTEXT("step " << step) {
          TrickleSource source(text, step);
          std::istream in(&source);
          TextStorage store(split, 1000);
          BOOST_TEST(store.addText(in));
          BOOST_TEST(in.eof());
          BOOST_TEST(sections(store) == expected, boost::test_tools::per_element());
        }
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(a_seekable_input_is_read_from_where_it_stands) {
  std::istringstream in("skip\nkept\r\n@@1\nlast");
  std::string word;
  in >> word;
  TextStorage store(false, 0);
  store.addText(in);
  BOOST_TEST(in.eof());
  BOOST_TEST(in.fail());
  // Extracting the word stopped before its line end, so the load begins with an empty line and
  // "skip" is not in the store.
  const std::vector<Section> expected = {{"", "\nkept\n"}, {"@@1", "last\n"}};
  BOOST_TEST(sections(store) == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(current_text)

BOOST_AUTO_TEST_CASE(the_current_text_is_the_section_itself) {
  TextStorage store(false, 0);
  std::istringstream in("a\n@@1\nb\n@@2\nc");
  store.addText(in);
  store.requestAll();
  store.next();
  BOOST_TEST(store.currentText() == "b\n");
  std::string taken;
  // The swap works on the stored string through the returned reference, so the section is left
  // empty while its old text is held outside.
  taken.swap(store.currentText());
  BOOST_TEST(readCurrent(store).empty());
  // Writes back through the reference as is: "b\n" plus "B" gives "b\nB", with no line end added
  // and the cursor unmoved.
  store.currentText() = taken + "B";
  store.next();
  BOOST_TEST(store.currentText() == "c\n");
  const std::vector<Section> expected = {{"", "a\n"}, {"@@1", "b\nB"}, {"@@2", "c\n"}};
  BOOST_TEST(sections(store) == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()
