// Checks of the engine driver: section ids and output names, the select list
// in its two entry forms, per-section outputs, cleaned texts, the input
// encodings and the failures a file can meet.
#include <boost/test/unit_test.hpp>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tessel/engine/TesselBase.h"
#include "TesselDriverSupport.h"
#include "utils/SelectValidator.h"

using namespace driverprobe;

namespace {


// Two sections labelled "@@1" (in two parts) and one "@@2"; the part before
// the first label has words of its own.
const std::string kSectionedText =
    "Intro words here.\n"
    "@@1\n"
    "Alpha beta alpha beta alpha beta.\n"
    "@@2\n"
    "Gamma delta gamma delta gamma delta.\n"
    "@@1\n"
    "Alpha beta alpha beta alpha beta.\n";

// Gives the string form that the configuration and processFile are called with. The expected error
// messages are built with it too, so the file name in a message matches character for character.
std::string pathOf(const fs::path& folder, const std::string& name) { return (folder / name).string(); }

}  // namespace

BOOST_AUTO_TEST_SUITE(SectionIds)

BOOST_AUTO_TEST_CASE(ids_are_zero_filled_to_the_width_of_the_maximum) {
  // The id counts from 0 and the text from 1, filled to the digits of maxId + 1: a maximum of 998
  // gives three digits, 999 gives four because its own text is 1000. A longer number is not cut,
  // so 300 with maximum 10 gives 301. The table expects a negative id to keep its value and have
  // its digits filled behind the sign (-30 with 100 gives -030), and the sign of a negative
  // maximum not to count.
  struct Case {
    int id, maxId;
    const char* text;
  };
  const Case cases[] = {
      {3, 10000, "00004"}, {0, 10000, "00001"}, {3, 10, "04"},     {0, 0, "1"},       {3, 100, "004"},
      {3, 998, "004"},     {3, 999, "0004"},    {999, 999, "1000"}, {30, 10, "31"},    {300, 10, "301"},
      {-30, 10, "-30"},    {-30, 100, "-030"},  {3, -100, "004"},   {-3, -100, "-003"}, {9999, 10000, "10000"},
  };
  for (const Case& c : cases) {
    BOOST_TEST(indexToStrId(c.id, c.maxId) == c.text, "id " << c.id << " max " << c.maxId);
  }
  // Without a maximum the width is five digits, the form of the section numbers in output names
  // such as news_00001.wrd.
  BOOST_TEST(indexToStrId(3) == "00004");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(OutputNames)

// Outputs are named after the input without its extension; a '.' in a
// folder name is no extension.
BOOST_AUTO_TEST_CASE(outputs_take_the_base_name) {
  // Just the last extension is replaced, so news.txt.bak keeps its .txt, and a name that ends in a
  // dot loses the dot.
  struct Case {
    const char* input;
    const char* wordFile;
  };
  const Case cases[] = {
      {"news.txt", "news.wrd"},
      {"news.txt.bak", "news.txt.wrd"},
      {"news.", "news.wrd"},
      {"old.data/news", "old.data/news.wrd"},
  };
  for (const Case& c : cases) {
    fs::path folder = freshFolder("names");
    // Made in every round, though the last case alone puts its input there. That input has no
    // extension, so cutting at the last dot of the whole path would damage the folder's name.
    fs::create_directories(folder / "old.data");
    // Each word comes three times, which is the default minimum for words, so the run counts
    // something without any setting changed.
    writeBytes(folder / c.input, "alpha beta alpha beta alpha beta\n");
    TestEngine engine;
    engine.processFile(pathOf(folder, c.input));
    BOOST_TEST(fs::exists(folder / c.wordFile), c.input);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(SelectListReading)

BOOST_AUTO_TEST_CASE(entries_are_words_exact_matches_run_to_their_line_of_at_signs) {
  // The first line holds two entries, as blanks separate words just as line ends do. An
  // exact-match entry, marked by the star, takes the following lines as its values up to a line of
  // "@@", with or without blanks around it. The result is four entries: 3.1., columns 3 to 4 with
  // ab and cd, 3.2., and columns 3 to 4 with ef.
  std::stringstream list(
      "3.1. 3-4.*.\nab\ncd\n@@\n\n3.2.\n"
      "3-4.*.   \n"
      "ef\n"
      "  @@  \n");
  std::vector<std::shared_ptr<SelectValidator>> sections;
  parseSections(list, sections);
  // Stops the test here on a wrong count, since the cases below index the vector without a check.
  BOOST_REQUIRE(sections.size() == 4u);
  struct Case {
    std::size_t entry;
    const char* label;
    bool selected;
  };
  // Columns count from 1 with the two at signs included, so 3-4 of "@@ab" is "ab". The rows for
  // "@@ef" in entry 1 and "@@ab" in entry 3 show that the values of one exact-match entry do not
  // reach the other, and a label too short for the columns matches nothing.
  const Case cases[] = {
      {0, "@@1", true},  {0, "@@2", false}, {1, "@@ab", true}, {1, "@@cd", true}, {1, "@@ef", false},
      {1, "@@", false},  {2, "@@2", true},  {3, "@@ef", true}, {3, "@@ab", false},
  };
  for (const Case& c : cases) {
    BOOST_TEST(sections[c.entry]->isSelected(c.label) == c.selected, "entry " << c.entry << " label " << c.label);
  }
}

// Blanks after an exact-match specification end its line without giving an
// empty value, which a zero-width column range would find in every label.
BOOST_AUTO_TEST_CASE(the_specification_line_holds_no_value) {
  std::stringstream list("3-2.*.  \nx\n@@\n");
  std::vector<std::shared_ptr<SelectValidator>> sections;
  parseSections(list, sections);
  BOOST_REQUIRE(sections.size() == 1u);
  BOOST_TEST(!sections[0]->isSelected("@@1"));
}

BOOST_AUTO_TEST_CASE(an_empty_list_has_no_entries) {
  std::stringstream list(" \n\n\t");
  std::vector<std::shared_ptr<SelectValidator>> sections;
  // The vector is filled beforehand to show that parseSections drops what it held. If the old
  // entry stayed, an empty list would select every section.
  sections.push_back(std::make_shared<SelectAllValidator>());
  parseSections(list, sections);
  BOOST_TEST(sections.empty());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(SelectedSections)

BOOST_AUTO_TEST_CASE(each_entry_gets_its_own_outputs) {
  fs::path folder = freshFolder("normal");
  writeBytes(folder / "news.txt", kSectionedText);
  // The third entry names a section that the text does not have.
  writeBytes(folder / "select.txt", "3.1.\n3.2.\n3.9.\n");
  LogCapture log;
  TestEngine engine;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  engine.processFile(pathOf(folder, "news.txt"));

  // WORD with five blanks is nine columns wide, like "alpha" with four, and the counts are filled
  // to ten digits. The blanks are built by number so that their count can be read here.
  const std::string header = "WORD" + std::string(5, ' ') + "FREQUENCY\r\n";
  // Both parts of section 1 count together.
  BOOST_TEST(readBytes(folder / "news_00001.wrd") ==
             BOM + header + "alpha    0000000006\r\nbeta     0000000006\r\n");
  // Both words count 3 and gamma stands first, as it does in the text; the order among equal
  // counts expected here is not alphabetical.
  BOOST_TEST(readBytes(folder / "news_00002.wrd") ==
             BOM + header + "gamma    0000000003\r\ndelta    0000000003\r\n");
  // An entry that matches no section still gets its (empty) files.
  BOOST_TEST(readBytes(folder / "news_00003.wrd") == BOM + "WORD  FREQUENCY\r\n");
  // With a select list there is no output for the text as a whole, so the words before the first
  // label are in none of the files.
  BOOST_TEST(!fs::exists(folder / "news.wrd"));
  BOOST_TEST(log.has(LOG_PROGRESS, "Processing data from selected sections."));
  for (const char* message : {"Processing data for select option 1.", "Processing data for select option 2.",
                              "Processing data for select option 3."}) {
    // The messages number the entries from 1 in list order, the same numbers the output names
    // carry, and the entry without a match is announced too.
    BOOST_TEST(log.has(LOG_PROGRESS, message), message);
  }
  BOOST_TEST(log.hasPrefix("The program processed the file in "));
}

// The select lists that the period marker writes: one item a line, an empty
// line after each "@@", saved with CR LF.
BOOST_AUTO_TEST_CASE(period_lists_select_the_periods_they_name) {
  fs::path folder = freshFolder("periods");
  // The bracketed period is 25 characters long and follows the two at signs, so it fills columns 3
  // to 27, the range in the list. The part labelled UNKNOWN holds alpha three more times: if it
  // were taken with the first period, alpha would count 6 and not 3.
  writeBytes(folder / "news.txt",
             "@@[1980-Jan-01/1980-Dec-31]\nalpha beta alpha beta alpha beta\n"
             "@@[1981-Jan-01/1981-Dec-31]\ngamma delta gamma delta gamma delta\n"
             "@@UNKNOWN\nalpha alpha alpha\n");
  writeBytes(folder / "select.txt",
             "3-27.*.\r\n[1980-Jan-01/1980-Dec-31]\r\n@@\r\n\r\n"
             "3-27.*.\r\n[1981-Jan-01/1981-Dec-31]\r\n@@\r\n\r\n");
  TestEngine engine;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  engine.processFile(pathOf(folder, "news.txt"));
  const std::string header = "WORD" + std::string(5, ' ') + "FREQUENCY\r\n";
  BOOST_TEST(readBytes(folder / "news_00001.wrd") ==
             BOM + header + "alpha    0000000003\r\nbeta     0000000003\r\n");
  BOOST_TEST(readBytes(folder / "news_00002.wrd") ==
             BOM + header + "gamma    0000000003\r\ndelta    0000000003\r\n");
  // The empty line after the last "@@" must not begin a third entry.
  BOOST_TEST(!fs::exists(folder / "news_00003.wrd"));
}

// Texts of several megabytes: the last count of a text may give its memory
// back as it reads, which must not disturb that count or an earlier one.
BOOST_AUTO_TEST_CASE(a_long_text_counts_alike_each_time_it_is_selected) {
  fs::path folder = freshFolder("long");
  std::string text = "@@1\n";
  // Each line is 18 bytes, so the text comes to about 5.4 megabytes, and each of the three words
  // is counted 300,000 times.
  for (int i = 0; i < 300000; ++i) {
    text += "alpha beta gamma.\n";
  }
  writeBytes(folder / "long.txt", text);
  // The same entry twice makes the engine count the same part twice. The second count is the last
  // one, the one during which memory may be given back, and both files must come out the same.
  writeBytes(folder / "select.txt", "3.1.\n3.1.\n");
  TestEngine engine;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  BOOST_TEST(engine.processFile(pathOf(folder, "long.txt")));
  const std::string first = readBytes(folder / "long_00001.wrd");
  BOOST_TEST(first.find("alpha    0000300000") != std::string::npos);
  BOOST_TEST(first.find("gamma    0000300000") != std::string::npos);
  BOOST_TEST(readBytes(folder / "long_00002.wrd") == first);

  // A new engine without a select list counts the whole text in one go. The label line adds no
  // word, so the file must equal the selected one byte for byte.
  TestEngine whole;
  BOOST_TEST(whole.processFile(pathOf(folder, "long.txt")));
  BOOST_TEST(readBytes(folder / "long.wrd") == first);
}

BOOST_AUTO_TEST_CASE(an_empty_list_counts_nothing) {
  fs::path folder = freshFolder("empty-list");
  writeBytes(folder / "news.txt", kSectionedText);
  // A byte-order mark and empty lines: the mark must not be taken for an entry.
  writeBytes(folder / "select.txt", BOM + "\r\n\r\n");
  LogCapture log;
  TestEngine engine;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  engine.config.doInclude = true;
  // Naming an include list as well turns on the combination that gives the section matrix, so the
  // folder check below also shows that no matrix is written without entries.
  engine.config.includeFile = pathOf(folder, "select.txt");
  engine.processFile(pathOf(folder, "news.txt"));
  BOOST_TEST(listFolder(folder) == (std::vector<std::string>{"news.txt", "select.txt"}));
  BOOST_TEST(log.has(LOG_PROGRESS, "Processing data from selected sections."));
  // An empty list is not an error: the run reaches its closing line. Just the beginning of that
  // line is compared, since the time taken follows it.
  BOOST_TEST(log.hasPrefix("The program processed the file in "));
}

BOOST_AUTO_TEST_CASE(list_failures_are_logged_with_the_list) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the list does not exist
    std::string logged;
  };
  fs::path folder = freshFolder("bad-lists");
  const std::string list = pathOf(folder, "select.txt");
  // In the malformed and the undecodable list the lines before the bad one are good entries, yet
  // the whole list is refused. The message for a bad specification quotes the item, the one for
  // bad characters gives its line and field.
  const Case cases[] = {
      {"missing", nullptr, "Problem with select list : Failed to open file\n\tFilename: " + list},
      {"malformed", "3.1.\n3\n",
       "Problem with select list : Invalid normal select specification (Not found any '.'; expected at least "
       "one)\n\tFilename: " + list + "\n\tText: 3"},
      {"undecodable", "3.1.\n3.2.\n\xFF\xFE\n",
       "Problem with select list : Invalid character(s) in line 3, field 1.\n\tFilename: " + list},
  };
  writeBytes(folder / "news.txt", kSectionedText);
  for (const Case& c : cases) {
    // Removing the list first keeps the cases independent of their order: the case without content
    // must find no file from an earlier round.
    fs::remove(folder / "select.txt");
    if (c.content != nullptr) {
      writeBytes(folder / "select.txt", c.content);
    }
    LogCapture log;
    TestEngine engine;
    engine.config.doSelect = true;
    engine.config.selectFile = list;
    engine.processFile(pathOf(folder, "news.txt"));
    // The whole list of errors is compared, so a second message caused by the first failure would
    // be noticed.
    BOOST_TEST(log.at(LOG_ERROR) == std::vector<std::string>{c.logged}, c.name);
    // The select list is read before the text, so a bad list stops the run without the cost of
    // reading a large input.
    BOOST_TEST(!log.hasPrefix("Reading text file."), c.name);
  }
  // All cases share the folder, so one look at the end covers them: the last list is left beside
  // the input and no output was begun.
  BOOST_TEST(listFolder(folder) == (std::vector<std::string>{"news.txt", "select.txt"}));
}

BOOST_AUTO_TEST_CASE(include_list_and_select_list_give_the_section_matrix) {
  fs::path folder = freshFolder("matrix");
  writeBytes(folder / "news.txt", kSectionedText);
  writeBytes(folder / "select.txt", "3.1.\n3.2.\n");
  // The words are listed with gamma first, but the matrix has alpha in its first column: the
  // columns do not follow the order of the include list. Words not listed, such as beta, get no
  // column.
  writeBytes(folder / "include.txt", "gamma\nalpha\n");
  TestEngine engine;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  engine.config.doInclude = true;
  engine.config.includeFile = pathOf(folder, "include.txt");
  engine.processFile(pathOf(folder, "news.txt"));
  // One row for each entry, named by its five-digit number. Alpha has 6 in the first row because
  // the two parts labelled "@@1" are added, and a word missing from a section is written as 0.
  BOOST_TEST(readBytes(folder / "news.wrd.csv") == BOM + "Section,alpha,gamma\r\n00001,6,0\r\n00002,0,3\r\n");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(CleanedTexts)

BOOST_AUTO_TEST_CASE(the_filtered_text_is_written_with_a_mark_and_cr_lf) {
  fs::path folder = freshFolder("clean");
  writeBytes(folder / "news.txt", kSectionedText);
  TestEngine engine;
  engine.config.outputClean = true;
  // Switched off to show that the setting governs the word file and not the cleaned text, which is
  // expected to start with the mark all the same.
  engine.config.printBom = false;
  engine.processFile(pathOf(folder, "news.txt"));
  // Stands where the full stop of each sentence was. The label lines are not in the cleaned text,
  // and words are in lower case.
  const std::string mark = SENTENCE_MARK;
  BOOST_TEST(readBytes(folder / "news_clean.txt") ==
             BOM + "intro words here " + mark + " \r\n\r\n\r\n" +
             "alpha beta alpha beta alpha beta " + mark + " \r\n\r\n\r\n" +
             "gamma delta gamma delta gamma delta " + mark + " \r\n\r\n\r\n" +
             "alpha beta alpha beta alpha beta " + mark + " \r\n\r\n\r\n\r\n");
  // The word file must begin with its header at byte 0; a byte-order mark would put three bytes in
  // front of it.
  BOOST_TEST(readBytes(folder / "news.wrd").compare(0, 4, "WORD") == 0);
}

BOOST_AUTO_TEST_CASE(each_entry_gets_its_cleaned_text) {
  fs::path folder = freshFolder("clean-sections");
  writeBytes(folder / "news.txt", kSectionedText);
  writeBytes(folder / "select.txt", "3.1.\n3.2.\n3.9.\n");
  TestEngine engine;
  engine.config.outputClean = true;
  engine.config.doSelect = true;
  engine.config.selectFile = pathOf(folder, "select.txt");
  engine.processFile(pathOf(folder, "news.txt"));
  const std::string mark = SENTENCE_MARK;
  // Each part is followed by an empty line; the last part of the text ends
  // with the empty line the end of the input gives.
  const std::string alpha = "alpha beta alpha beta alpha beta " + mark + " \r\n\r\n\r\n";
  // Entry 1 takes two parts, written in text order into one file. The second of them is the last
  // of the text, which accounts for the extra line end; the file of entry 2 has none, as its part
  // lies in the middle.
  BOOST_TEST(readBytes(folder / "news_00001_clean.txt") == BOM + alpha + alpha + "\r\n");
  BOOST_TEST(readBytes(folder / "news_00002_clean.txt") ==
             BOM + "gamma delta gamma delta gamma delta " + mark + " \r\n\r\n\r\n");
  // An entry without a match still gets its cleaned file, holding the byte-order mark and nothing
  // else.
  BOOST_TEST(readBytes(folder / "news_00003_clean.txt") == BOM);
  BOOST_TEST(!fs::exists(folder / "news_clean.txt"));
}

// A folder in the way of the cleaned text stops the file before counting.
BOOST_AUTO_TEST_CASE(a_cleaned_text_that_cannot_be_written_is_a_write_error) {
  fs::path folder = freshFolder("clean-blocked");
  writeBytes(folder / "news.txt", kSectionedText);
  // A folder of the output's name makes opening it for writing fail whatever the user's rights
  // are, which removing write permission would not do for an administrator.
  fs::create_directories(folder / "news_clean.txt");
  LogCapture log;
  TestEngine engine;
  engine.config.outputClean = true;
  engine.processFile(pathOf(folder, "news.txt"));
  BOOST_TEST(log.at(LOG_ERROR) ==
             std::vector<std::string>{"File write error (Is a directory)\n\tFilename: " + pathOf(folder, "news_clean.txt")});
  BOOST_TEST(!fs::exists(folder / "news.wrd"));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(InputEncodings)

// Every Unicode form gives the outputs the UTF-8 text gives, byte for byte,
// with CR LF line ends, sections and characters beyond ASCII and the BMP.
BOOST_AUTO_TEST_CASE(utf16_and_utf32_read_like_utf8) {
  // The text mixes letters of two UTF-8 bytes with an emoji of four. In UTF-16 the emoji, U+1F600,
  // needs the surrogate pair D83D DE00, so the 2-byte cases also check that pairs are joined
  // again. The last line has no line end.
  const std::string text =
      "Alpha beta \xC5\xBC\xC3\xB3\xC5\x82w alpha beta \xC5\xBC\xC3\xB3\xC5\x82w.\r\n\r\n"
      "@@1\r\nAlpha beta alpha \xF0\x9F\x98\x80 beta \xF0\x9F\x98\x80 \xF0\x9F\x98\x80 alpha\r\n"
      "@@2\r\ngamma gamma gamma\r\nlast line";
  const char* outputs[] = {"news_00001.wrd", "news_00001.pr", "news_00002.wrd", "news_00001_clean.txt",
                           "news_00002_clean.txt"};
  // Returns the folder so that the outputs can be read afterwards. Each call uses a folder of its
  // own name, which keeps the reference outputs in place while the other encodings run, and clears
  // the shared log so that the checks see the lines of the latest run alone.
  auto run = [&](const std::string& bytes, const std::string& name, LogCapture& log) {
    fs::path folder = freshFolder(name);
    writeBytes(folder / "news.txt", bytes);
    writeBytes(folder / "select.txt", "3.1.\n3.2.\n");
    TestEngine engine;
    engine.config.doSelect = true;
    engine.config.selectFile = pathOf(folder, "select.txt");
    engine.config.outputClean = true;
    // With the default minimum of 3 the Polish word, which occurs twice in section 1, would be
    // dropped, and a wrong conversion of it would not show in the word file.
    engine.config.minWordFreq = 1;
    engine.config.minPairFreq = 1;
    log.clear();
    engine.processFile(pathOf(folder, "news.txt"));
    return folder;
  };
  LogCapture log;
  fs::path reference = run(text, "utf-8", log);
  // The reference itself has to be free of warnings, or equal outputs would prove little about the
  // conversions.
  BOOST_TEST(log.at(LOG_WARNING).empty());
  struct Case {
    const char* name;
    int unitBytes;
    bool bigEndian, mark;
  };
  // Four of the forms have no byte-order mark, so the engine has to find their unit size and byte
  // order from the bytes of the text.
  const Case cases[] = {
      {"utf-16le-mark", 2, false, true},  {"utf-16be-mark", 2, true, true},  {"utf-16le", 2, false, false},
      {"utf-16be", 2, true, false},       {"utf-32le-mark", 4, false, true}, {"utf-32be-mark", 4, true, true},
      {"utf-32le", 4, false, false},      {"utf-32be", 4, true, false},
  };
  for (const Case& c : cases) {
    fs::path folder = run(encodeUnits(text, c.unitBytes, c.bigEndian, c.mark), c.name, log);
    for (const char* output : outputs) {
      BOOST_TEST(readBytes(folder / output) == readBytes(reference / output), c.name << " " << output);
    }
    BOOST_TEST(log.at(LOG_ERROR).empty(), c.name);
    BOOST_TEST(log.at(LOG_WARNING).empty(), c.name);
    BOOST_TEST(log.hasPrefix("The program processed the file in "), c.name);
    // The conversion leaves nothing behind beside the input.
    std::vector<std::string> names = listFolder(folder);
    BOOST_TEST(std::none_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("utf-8") != std::string::npos; }),
               c.name);
  }
}

// Records the labels the store asks about.
class LabelRecorder : public SelectValidator {
 public:
  LabelRecorder() : SelectValidator("") {}
  // Answering true for every label keeps all sections selected, so the same pass that records the
  // labels also leaves every part to be read.
  bool isSelected(const std::string& label) const override {
    labels.push_back(label);
    return true;
  }
  // Mutable because isSelected is const in the base class and still has to note its argument.
  mutable std::vector<std::string> labels;
};

// A converted text is stored as a text-mode file would have brought it back:
// each converted line keeps one trailing CR of its own, where a UTF-8 text
// loses it.
BOOST_AUTO_TEST_CASE(converted_lines_are_stored_as_a_text_mode_round_trip_gives_them) {
  // The pieces are a section before the first label, a lone CR inside a line and a last line
  // without an end. In the UTF-8 case the CR before each LF goes and the lone one stays; the
  // converted cases keep both, so even the label reads "@@1" with a CR. The last line gets a plain
  // LF in all three.
  const std::string text = "a\r\n\r\n@@1\r\nb\rc\r\nlast";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> labels;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"utf-8", text, {"", "@@1"}, {"a\n\n", "b\rc\nlast\n"}},
      {"utf-16le", encodeUnits(text, 2, false, true), {"", "@@1\r"}, {"a\r\n\r\n", "b\rc\r\nlast\n"}},
      {"utf-32be", encodeUnits(text, 4, true, false), {"", "@@1\r"}, {"a\r\n\r\n", "b\rc\r\nlast\n"}},
  };
  for (const Case& c : cases) {
    fs::path folder = freshFolder("stored");
    writeBytes(folder / "news.txt", c.bytes);
    TestEngine engine;
    // A text written out again is stored (one counted once is read as a
    // stream, which TextSectionReaderTest checks against the store).
    engine.config.outputClean = true;
    // Runs the reading stage by itself, which leaves the storage filled and nothing counted, so
    // the stored bytes can be compared before any filter has changed them.
    engine.initSections(pathOf(folder, "news.txt"));
    LabelRecorder recorder;
    // Selecting asks the recorder about each section and sets the storage to the first one chosen,
    // so it must come before the loop that reads. The text before the first label is asked about
    // with an empty label.
    engine.storage.select(recorder);
    BOOST_TEST(recorder.labels == c.labels, c.name);
    std::vector<std::string> texts;
    for (; engine.storage.isValid(); engine.storage.next()) {
      std::ostringstream part;
      engine.storage.read(part);
      texts.push_back(part.str());
    }
    BOOST_TEST(texts == c.texts, c.name);
  }
}

// The input holds NUL bytes, so its length of 12 is given: 2 for the mark, 4 for "ab", 2 for the
// surrogate and 4 for "cd". The literal is split after the hex escapes because the letters a and c
// would otherwise be read as further hex digits.
BOOST_AUTO_TEST_CASE(unconvertible_units_become_spaces_and_are_counted) {
  fs::path folder = freshFolder("utf-16-invalid");
  // "ab", a lone low surrogate, "cd" in UTF-16LE with its mark.
  writeBytes(folder / "news.txt", std::string("\xFF\xFE" "a\0b\0\x00\xDC" "c\0d\0", 12));
  LogCapture log;
  TestEngine engine;
  engine.config.outputClean = true;
  engine.processFile(pathOf(folder, "news.txt"));
  BOOST_TEST(log.at(LOG_WARNING) ==
             (std::vector<std::string>{"File contains invalid character(s) in UTF-16LE encoding. ",
                                       "1 invalid characters found."}));
  // The lone surrogate has become the single space between "ab" and "cd". The text has no full
  // stop, so no sentence mark comes before the line end.
  BOOST_TEST(readBytes(folder / "news_clean.txt") == BOM + "ab cd \r\n\r\n\r\n");
}

BOOST_AUTO_TEST_CASE(invalid_utf8_is_replaced_and_counted) {
  fs::path folder = freshFolder("utf-8-invalid");
  // Two different faults: FF cannot occur in UTF-8 at all, and C3 begins a two-byte character but
  // is followed by a space. Each counts as one, which gives the 2 in the warning.
  writeBytes(folder / "news.txt", "alpha beta \xFF gamma \xC3 delta\n");
  LogCapture log;
  TestEngine engine;
  engine.processFile(pathOf(folder, "news.txt"));
  BOOST_TEST(log.at(LOG_WARNING) ==
             std::vector<std::string>{"File contains invalid UTF-8 character(s). 2 characters found."});
  // Invalid characters are a warning and do not stop the run, unlike an encoding that cannot be
  // determined.
  BOOST_TEST(log.hasPrefix("The program processed the file in "));
}

BOOST_AUTO_TEST_CASE(unknown_and_unsupported_encodings_stop_the_file) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string logged;
  };
  fs::path folder = freshFolder("encodings");
  // The first text has single bytes above 7F that form no UTF-8, and no encoding is found for it.
  // The second begins with the signature of SCSU, 0E FE FF, and fails one step later with the
  // conversion. The literals are split where a following letter would be read as part of a hex
  // escape.
  const Case cases[] = {
      {"latin-1", "Gr\xFC\xDF" "e aus K\xF6ln\n",
       "Problem with text : Failed to determine encoding\n\tFilename: " + pathOf(folder, "latin-1.txt")},
      {"scsu", "\x0E\xFE\xFF" "abc", "Invalid conversion"},
  };
  for (const Case& c : cases) {
    std::string name = std::string(c.name) + ".txt";
    writeBytes(folder / name, c.bytes);
    LogCapture log;
    TestEngine engine;
    engine.processFile(pathOf(folder, name));
    BOOST_TEST(log.at(LOG_ERROR) == std::vector<std::string>{c.logged}, c.name);
  }
  // Neither failure may leave a word file or a half-converted copy beside the inputs.
  BOOST_TEST(listFolder(folder) == (std::vector<std::string>{"latin-1.txt", "scsu.txt"}));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FileFailures)

BOOST_AUTO_TEST_CASE(a_missing_file_is_logged_and_the_next_one_processed) {
  fs::path folder = freshFolder("missing");
  writeBytes(folder / "second.txt", "alpha beta alpha beta alpha beta\n");
  fs::create_directories(folder / "folder.txt");
  LogCapture log;
  // One engine serves all three files, so a file that fails must leave it fit to process the next.
  TestEngine engine;
  // The first name does not exist and the second is a folder. Both must end in the same message,
  // so a folder must not pass for an empty text.
  for (const char* name : {"first.txt", "folder.txt"}) {
    log.clear();
    engine.processFile(pathOf(folder, name));
    BOOST_TEST(log.has(LOG_INFO, "Text file name: " + pathOf(folder, name)));
    // The file name and the configuration are logged before the file is opened, so the log tells
    // what was attempted even when opening fails.
    BOOST_TEST(log.has(LOG_CONFIG, "Configuration:"));
    BOOST_TEST(log.at(LOG_ERROR) ==
               std::vector<std::string>{"Problem with text file : Failed to open file\n\tFilename: " +
                                        pathOf(folder, name)});
    BOOST_TEST(!log.hasPrefix("The program processed"));
  }
  log.clear();
  engine.processFile(pathOf(folder, "second.txt"));
  BOOST_TEST(log.at(LOG_ERROR).empty());
  // The log was cleared just before, so both of these lines belong to second.txt: the announcement
  // is expected twice for one file.
  BOOST_TEST(log.count(LOG_PROGRESS, "Reading text file.") == 2);
  BOOST_TEST(log.has(LOG_PROGRESS, "Finished reading text file."));
  BOOST_TEST(log.has(LOG_PROGRESS, "Processing all text."));
  BOOST_TEST(fs::exists(folder / "second.wrd"));
  BOOST_TEST(!fs::exists(folder / "first.wrd"));
}

BOOST_AUTO_TEST_CASE(a_contradictory_configuration_fails_every_file) {
  fs::path folder = freshFolder("bad-config");
  writeBytes(folder / "news.txt", "alpha beta alpha beta alpha beta\n");
  LogCapture log;
  TestEngine engine;
  engine.config.removePunct = false;
  engine.config.keepCompounds = true;
  // Processed twice with one engine to show that the settings are checked anew for each file: a
  // refusal for the first file does not let the second through, and the error is logged both
  // times.
  engine.processFile(pathOf(folder, "news.txt"));
  engine.processFile(pathOf(folder, "news.txt"));
  BOOST_TEST(log.count(LOG_ERROR, "Invalid configuration.") == 2);
  BOOST_TEST(!fs::exists(folder / "news.wrd"));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(LongLines)

// A page with one line of 20 KB of "<a" and no ">" failed the whole file when
// the HTML filter searched from every "<" to the line's end. The opening now
// drops the rest of the line and the next lines up to the first ">", as any
// unclosed tag does, and the file is counted.
BOOST_AUTO_TEST_CASE(html_with_many_unclosed_tags_is_processed) {
  fs::path folder = freshFolder("html-long-line");
  std::string openings;
  // 10,000 openings of two bytes give the line of 20,000 bytes. A search from each opening to the
  // line's end would add up to about 100 million steps.
  for (int i = 0; i < 10000; ++i) openings += "<a";
  writeBytes(folder / "page.txt",
             "<p>Alpha beta alpha beta alpha beta.</p>\n" + openings + "\nhidden> gamma gamma gamma\n");
  LogCapture log;
  TestEngine engine;
  engine.config.filterHtml = true;
  // Nothing is dropped for being rare, so a word missing from the list was removed by the HTML
  // filter and not by the minimum.
  engine.config.minWordFreq = 0;
  engine.processFile(pathOf(folder, "page.txt"));
  BOOST_TEST(log.at(LOG_ERROR).empty());
  BOOST_TEST(log.at(LOG_WARNING).empty());
  BOOST_TEST(log.hasPrefix("The program processed"));
  const std::string words = readBytes(folder / "page.wrd");
  for (const char* word : {"alpha", "beta", "gamma"}) BOOST_TEST(words.find(word) != std::string::npos, word);
  // The first ">" stands after "hidden" on the next line, so that word belongs to the unclosed
  // tag, while the gammas behind it are counted.
  BOOST_TEST(words.find("hidden") == std::string::npos);
}

// A replacement rule of 5,001 bytes over a line of a megabyte cost the line's
// length times the rule's; the file now takes about as long as without it.
BOOST_AUTO_TEST_CASE(a_long_replacement_rule_over_a_long_line_is_processed) {
  fs::path folder = freshFolder("replace-long-line");
  // The rule matches at one place alone, the last 5,000 letters and the b. At nearly every earlier
  // position 5,000 letters agree before the b fails, so comparing afresh from each of the
  // 1,048,576 positions would take about 5 billion steps.
  writeBytes(folder / "rules.txt", std::string(5000, 'a') + "b->long_rule_hit\n");
  writeBytes(folder / "line.txt", std::string(1 << 20, 'a') + "b\n");
  LogCapture log;
  TestEngine engine;
  engine.config.doReplace = true;
  engine.config.replaceFile = pathOf(folder, "rules.txt");
  // The replaced word occurs once and would fall under the default minimum of 3.
  engine.config.minWordFreq = 0;
  // A steady clock is not moved by changes to the system time. The inputs are already written, so
  // the time covers the engine's work alone.
  auto started = std::chrono::steady_clock::now();
  engine.processFile(pathOf(folder, "line.txt"));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  BOOST_TEST(log.at(LOG_ERROR).empty());
  // The letters before the match stay joined to the replacement in one long word, so the check
  // looks for the text anywhere in the file.
  BOOST_TEST(readBytes(folder / "line.wrd").find("long_rule_hit") != std::string::npos);
  // A wide limit that leaves room for slow machines and still fails when the cost grows with the
  // length of the rule.
  BOOST_TEST(seconds < 20.0);
}

BOOST_AUTO_TEST_SUITE_END()
