// The engine's runs on real files: the two outputs of the report example
// and of paragraph layouts, what each failure logs and leaves behind,
// cancellation before each section, and the one progress report.
#include <boost/test/unit_test.hpp>

#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "NamefindProbeSupport.h"
#include "log/Log.h"

using namespace namefindprobe;

namespace {

// The first sentence introduces the long noun, and the second repeats it after a capitalised
// sentence start and then uses its shorter form "Tamber Brenno", so one text exercises learning,
// grouping and replacement.
const std::string kExample =
    "The report names Orvel Tamber Brenno and Pellut. Later Orvel Tamber Brenno met Tamber Brenno and Pellut "
    "again.\n";

// The lines a run logs before anything can fail, in the order input, list, rules. An output with
// an empty name is not requested and gets no line, while an empty input name is still logged.
std::vector<LoggedLine> configLines(const std::string& input, const std::string& list, const std::string& rules) {
  std::vector<LoggedLine> lines = {{LOG_CONFIG, "Input file: " + input}};
  if (!list.empty()) lines.push_back({LOG_CONFIG, "Output list file: " + list});
  if (!rules.empty()) lines.push_back({LOG_CONFIG, "Output replacement file: " + rules});
  return lines;
}

std::vector<LoggedLine> plus(std::vector<LoggedLine> lines, const LoggedLine& last) {
  lines.push_back(last);
  return lines;
}

// UTF-16LE with a byte-order mark, for ASCII text.
std::string utf16le(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    // The zero has to be appended as a char. As a string literal it would count as empty and add
    // nothing, and the text would no longer be two bytes per character.
    bytes += '\0';
  }
  return bytes;
}

// The expected list and rules are compared as whole files, byte for byte. Output lines end in CR
// LF even where the input uses LF alone.
struct OutputCase {
  const char* what;
  std::string input;
  std::string list;
  std::string rules;
};

// The list is sorted, while the rules follow the order in which groups were learned and are sorted
// inside a group. A rule's right side is the longest noun found in the group, with underscores for
// spaces, so "Tamber Brenno" becomes Orvel_Tamber_Brenno. In the late-paragraph case the first
// paragraph alone teaches just "Tamber", because "Orvel" begins a sentence; "Orvel Tamber" is
// found there only because finding starts after all paragraphs have been learned. "Tamber" then
// never stands alone, so it gets no line.
const OutputCase kOutputCases[] = {
    {"the report example", kExample, "Orvel Tamber Brenno\r\nPellut\r\nTamber Brenno\r\n",
     "Orvel Tamber Brenno->Orvel_Tamber_Brenno\r\nTamber Brenno->Orvel_Tamber_Brenno\r\nPellut->Pellut\r\n"},
    {"the example in UTF-16", utf16le(kExample), "Orvel Tamber Brenno\r\nPellut\r\nTamber Brenno\r\n",
     "Orvel Tamber Brenno->Orvel_Tamber_Brenno\r\nTamber Brenno->Orvel_Tamber_Brenno\r\nPellut->Pellut\r\n"},
    {"a text without capitalised words", "nothing here is named.\n", "", ""},
    {"an empty text", "", "", ""},
    {"a heading paragraph begins a sentence", "Orvel Tamber\n\nThe text goes on.\n", "Tamber\r\n",
     "Tamber->Tamber\r\n"},
    {"a line break inside a paragraph ends no sentence", "Orvel Tamber\nThe text goes on.\n", "Tamber The\r\n",
     "Tamber The->Tamber_The\r\n"},
    {"CR LF blank lines part paragraphs too", "met Orvel Tamber\r\n\r\nBrenno left\r\nmet Brenno\r\n",
     "Brenno\r\nOrvel Tamber\r\n", "Orvel Tamber->Orvel_Tamber\r\nBrenno->Brenno\r\n"},
    {"the words of a label line are neither learned nor searched",
     "@@ Orvel Tamber\nmet Pellut Ann.\n@@ Ann\nmet Pellut Ann.\n", "Pellut Ann\r\n", "Pellut Ann->Pellut_Ann\r\n"},
    {"a noun learned in a late paragraph is found in earlier ones", "Orvel Tamber came.\n\nmet Orvel Tamber\n",
     "Orvel Tamber\r\n", "Orvel Tamber->Orvel_Tamber\r\n"},
    {"a group found only inside longer nouns gives no line",
     "met Orvel Tamber. Tamber Brenno met Orvel Tamber Brenno.\n",
     "Orvel Tamber\r\nOrvel Tamber Brenno\r\nTamber Brenno\r\n",
     "Orvel Tamber->Orvel_Tamber\r\nOrvel Tamber Brenno->Orvel_Tamber_Brenno\r\n"
     "Tamber Brenno->Orvel_Tamber_Brenno\r\n"},
    {"non-ASCII bytes are written as they are", "met Zo\xC3\xAB Tamber.\n\nTamber left.\n",
     "Tamber\r\nZo\xC3\xAB Tamber\r\n", "Tamber->Zo\xC3\xAB_Tamber\r\nZo\xC3\xAB Tamber->Zo\xC3\xAB_Tamber\r\n"},
};

}  // namespace

BOOST_AUTO_TEST_SUITE(Outputs)

BOOST_AUTO_TEST_CASE(list_and_replacement_files) {
  for (const OutputCase& c : kOutputCases) {
    BOOST_TEST_CONTEXT(c.what) {
      ScratchFolder folder;
      writeBytes(folder / "in.txt", c.input);
      // The recorder has to exist before the run, since the engine logs its file names at the
      // start. The comparison below covers the complete log, so an unexpected warning also fails
      // the case.
      LogCapture log;
      TestEngine engine;
      BOOST_TEST(engine.run(folder / "in.txt", folder / "names.txt", folder / "rules.txt"));
      BOOST_TEST(readBytes(folder / "names.txt") == c.list);
      BOOST_TEST(readBytes(folder / "rules.txt") == c.rules);
      BOOST_TEST(log.lines == configLines(folder / "in.txt", folder / "names.txt", folder / "rules.txt"),
                 boost::test_tools::per_element());
      // A successful run reports progress exactly once, however many paragraphs it reads.
      BOOST_TEST(engine.progress == std::vector<double>{0.01}, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(either_output_alone_and_none) {
  ScratchFolder folder;
  writeBytes(folder / "in.txt", kExample);
  TestEngine engine;
  BOOST_TEST(engine.run(folder / "in.txt", folder / "names.txt", ""));
  BOOST_TEST(engine.run(folder / "in.txt", "", folder / "rules.txt"));
  BOOST_TEST(readBytes(folder / "names.txt") == "Orvel Tamber Brenno\r\nPellut\r\nTamber Brenno\r\n");
  // The first twenty characters are the 19 of "Orvel Tamber Brenno" and the first of the "->"
  // behind it, enough to show that this file holds rules and not the list.
  BOOST_TEST(readBytes(folder / "rules.txt").substr(0, 20) == "Orvel Tamber Brenno-");

  // Both passes still run over the two paragraphs (and the empty line
  // after the last line end), and nothing is written.
  ScratchFolder quiet;
  writeBytes(quiet / "in.txt", "one.\n\ntwo.\n");
  LogCapture log;
  TestEngine both(0);
  BOOST_TEST(both.run(quiet / "in.txt", "", ""));
  BOOST_TEST(both.questions == 6);
  BOOST_TEST(!exists(quiet / "names.txt"));
  BOOST_TEST(log.lines == configLines(quiet / "in.txt", "", ""), boost::test_tools::per_element());
}

// A noun that holds the rule separator would make Tessel refuse the whole
// replacement file: it stays in the list and is left out of the rules.
BOOST_AUTO_TEST_CASE(a_noun_holding_the_separator_is_left_out_of_the_rules) {
  ScratchFolder folder;
  // "->" sits inside a word, so it is not trimmed like punctuation at a word's end and becomes
  // part of the learned noun. "Baz" is a trailing part of "Foo->Bar Baz" and shares its group, and
  // it also occurs alone.
  writeBytes(folder / "in.txt", "met Foo->Bar Baz and Baz.\n\nmet Qux->Quux.\n");
  LogCapture log;
  TestEngine engine;
  BOOST_TEST(engine.run(folder / "in.txt", folder / "names.txt", folder / "rules.txt"));
  BOOST_TEST(readBytes(folder / "names.txt") == "Baz\r\nFoo->Bar Baz\r\nQux->Quux\r\n");
  // "Baz" maps to itself, although its group's longest noun is "Foo->Bar Baz": a noun with the
  // separator must not serve as the right side either. The group of "Qux->Quux" has no other noun
  // and so gives no rule.
  BOOST_TEST(readBytes(folder / "rules.txt") == "Baz->Baz\r\n");
  const std::string warning = "Proper noun left out of the replacement list, since \"->\" separates the sides of a rule: ";
  auto expected = configLines(folder / "in.txt", folder / "names.txt", folder / "rules.txt");
  // There is one warning for each noun left out, in the order of the groups, after the lines that
  // name the files.
  expected.push_back({LOG_WARNING, warning + "Foo->Bar Baz"});
  expected.push_back({LOG_WARNING, warning + "Qux->Quux"});
  BOOST_TEST(log.lines == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(a_second_run_depends_only_on_its_own_input) {
  ScratchFolder folder;
  writeBytes(folder / "a.txt", kExample);
  writeBytes(folder / "b.txt", "met Pellut Ann.\n");
  // One engine serves all three runs. The run that fails stands in the middle, so the last one
  // shows that neither a finished nor a failed run leaves nouns behind: nothing from a.txt may
  // appear in the outputs for b.txt.
  TestEngine engine;
  BOOST_TEST(engine.run(folder / "a.txt", folder / "a-names.txt", ""));
  BOOST_TEST(!engine.run(folder / "missing.txt", folder / "x-names.txt", ""));
  BOOST_TEST(engine.run(folder / "b.txt", folder / "b-names.txt", folder / "b-rules.txt"));
  BOOST_TEST(readBytes(folder / "b-names.txt") == "Pellut Ann\r\n");
  BOOST_TEST(readBytes(folder / "b-rules.txt") == "Pellut Ann->Pellut_Ann\r\n");
  // The engine keeps its record across runs, so the three values are one report per run, the
  // failed one included.
  BOOST_TEST(engine.progress == (std::vector<double>{0.01, 0.01, 0.01}), boost::test_tools::per_element());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Failures)

BOOST_AUTO_TEST_CASE(an_input_that_does_not_open_leaves_every_output_alone) {
  ScratchFolder folder;
  boost::filesystem::create_directory(folder / "folder");
  struct Case {
    std::string input;
    std::string logged;
  };
  // A missing file, no name at all, and a folder. The folder does exist, so a test for existence
  // alone would let it through. With an empty name the message has no file name line.
  const Case cases[] = {
      {folder / "missing.txt", "Problem with input text : Failed to open file\n\tFilename: " + (folder / "missing.txt")},
      {"", "Problem with input text : Failed to open file"},
      {folder / "folder", "Problem with input text : Failed to open file\n\tFilename: " + (folder / "folder")},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.input) {
      // Both outputs are rewritten for each case, so a file emptied by one case cannot be mistaken
      // for the work of the next.
      writeBytes(folder / "names.txt", "keep");
      writeBytes(folder / "rules.txt", "keep");
      LogCapture log;
      TestEngine engine;
      BOOST_TEST(!engine.run(c.input, folder / "names.txt", folder / "rules.txt"));
      BOOST_TEST(log.lines == plus(configLines(c.input, folder / "names.txt", folder / "rules.txt"),
                                   {LOG_ERROR, c.logged}),
                 boost::test_tools::per_element());
      BOOST_TEST(readBytes(folder / "names.txt") == "keep");
      BOOST_TEST(readBytes(folder / "rules.txt") == "keep");
      // The progress report comes before the input is opened, so even this run makes it. No
      // question about cancelling follows, because no section was reached.
      BOOST_TEST(engine.progress == std::vector<double>{0.01}, boost::test_tools::per_element());
      BOOST_TEST(engine.questions == 0);
    }
  }
}

// The outputs are opened only once the input has been read: an input that
// cannot be decoded does not cost the user the lists of an earlier run.
BOOST_AUTO_TEST_CASE(an_input_that_cannot_be_read_leaves_every_output_alone) {
  ScratchFolder folder;
  writeBytes(folder / "in.txt", "Plain start, then \xFF a bad byte.\n");
  writeBytes(folder / "names.txt", "keep");
  writeBytes(folder / "rules.txt", "keep");
  LogCapture log;
  TestEngine engine;
  BOOST_TEST(!engine.run(folder / "in.txt", folder / "names.txt", folder / "rules.txt"));
  // Three lines name the files and the fourth is the error. The test has to stop here if the count
  // is wrong, because back() on an empty log is undefined.
  BOOST_REQUIRE(log.lines.size() == 4u);
  BOOST_TEST(log.lines.back().level == LOG_ERROR);
  BOOST_TEST(log.lines.back().message ==
             "Problem with input text : Invalid character(s) in line 1, field 4.\n\tFilename: " + (folder / "in.txt"));
  BOOST_TEST(readBytes(folder / "names.txt") == "keep");
  BOOST_TEST(readBytes(folder / "rules.txt") == "keep");
}

BOOST_AUTO_TEST_CASE(a_list_that_cannot_be_opened_stops_before_the_replacement_file) {
  ScratchFolder folder;
  writeBytes(folder / "in.txt", kExample);
  writeBytes(folder / "rules.txt", "keep");
  // The folder in this path does not exist, so opening the list fails although the input is good.
  // The rules file comes after the list and must still hold its old text.
  const std::string list = folder / "no-such-folder/names.txt";
  LogCapture log;
  TestEngine engine;
  BOOST_TEST(!engine.run(folder / "in.txt", list, folder / "rules.txt"));
  BOOST_TEST(log.lines == plus(configLines(folder / "in.txt", list, folder / "rules.txt"),
                               {LOG_ERROR, "Problem with output list : Failed to open file (No such file or directory)\n"
                                           "\tFilename: " + list}),
             boost::test_tools::per_element());
  BOOST_TEST(readBytes(folder / "rules.txt") == "keep");
}

// However a file is named (another spelling, a link, a hard link, a link
// whose target the run would create), an output that would land on the
// input, on the other output or on a file the front end reads or writes is
// refused before anything is written, and the refusal names both files.
BOOST_AUTO_TEST_CASE(an_output_is_never_the_input_nor_the_other_output_nor_a_front_end_file) {
  // An empty list or rules name means that this output is not asked for, so a case can set up one
  // clash at a time.
  struct Case {
    const char* what;
    std::string list;
    std::string rules;
    std::string input;  // in.txt when empty
    std::string logged;
  };
  ScratchFolder folder;
  const std::string input = folder / "in.txt";
  const std::string names = folder / "names.txt";
  const std::string rules = folder / "rules.txt";
  const std::string options = folder / "options.tmp";
  const std::string exchange = folder / "exchange.tmp";
  const std::string overwrites = " : The output would overwrite the ";
  // The message blames the file that would do the overwriting and quotes it as the caller spelt
  // it, followed by the file it would destroy. When both outputs clash, the blame falls on the
  // rules, with the list as the victim. In the last case the input lies on the front end's output,
  // so the exchange file is blamed, being the one that gets written.
  const Case cases[] = {
      {"the list spelt as the input", folder / "./in.txt", "", "",
       "Problem with output list" + overwrites + "input file " + input + ".\n\tFilename: " + (folder / "./in.txt")},
      {"the rules as the input", "", input, "",
       "Problem with output replace" + overwrites + "input file " + input + ".\n\tFilename: " + input},
      {"the rules spelt as the list", names, folder / "./names.txt", "",
       "Problem with output replace" + overwrites + "output list " + names + ".\n\tFilename: " +
           (folder / "./names.txt")},
      {"the list a link to the input", folder / "link-to-in.txt", "", "",
       "Problem with output list" + overwrites + "input file " + input + ".\n\tFilename: " +
           (folder / "link-to-in.txt")},
      {"the list a hard link of the input", folder / "hard-in.txt", "", "",
       "Problem with output list" + overwrites + "input file " + input + ".\n\tFilename: " +
           (folder / "hard-in.txt")},
      {"the rules a link to the existing list", names, folder / "link-to-names.txt", "",
       "Problem with output replace" + overwrites + "output list " + names + ".\n\tFilename: " +
           (folder / "link-to-names.txt")},
      {"the rules a link to the list not written yet", folder / "new.txt", folder / "link-to-new.txt", "",
       "Problem with output replace" + overwrites + "output list " + (folder / "new.txt") + ".\n\tFilename: " +
           (folder / "link-to-new.txt")},
      {"the list on the front end's output", exchange, rules, "",
       "Problem with output list" + overwrites + "log exchange file " + exchange + ".\n\tFilename: " + exchange},
      {"the rules on the front end's input", names, folder / "./options.tmp", "",
       "Problem with output replace" + overwrites + "option file " + options + ".\n\tFilename: " +
           (folder / "./options.tmp")},
      {"the input is the front end's output", names, "", exchange,
       "Problem with log exchange file" + overwrites + "input file " + exchange + ".\n\tFilename: " + exchange},
  };
  // A front end with a file of its own on either side, as a bridge has.
  class FrontEnd : public TestEngine {
   public:
    // Both files are registered in the constructor, so run already knows them when it compares the
    // names.
    FrontEnd(const std::string& options, const std::string& exchange) {
      addFrontEndInput(options, "option file");
      addFrontEndOutput(exchange, "log exchange file");
    }
  };
  writeBytes(input, kExample);
  writeBytes(options, "options");
  // Each link defeats a simpler comparison. A hard link has a path of its own and no target to
  // follow, so only the identity of the file gives it away. link-to-new.txt points to a file that
  // does not exist, so there is no identity to compare and the link's target itself has to be
  // looked at.
  boost::filesystem::create_symlink(input, folder / "link-to-in.txt");
  boost::filesystem::create_hard_link(input, folder / "hard-in.txt");
  boost::filesystem::create_symlink(names, folder / "link-to-names.txt");
  boost::filesystem::create_symlink(folder / "new.txt", folder / "link-to-new.txt");
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.what) {
      // names.txt is written before each run, so link-to-names.txt has an existing target by then,
      // while link-to-new.txt never gets one.
      writeBytes(names, "keep");
      writeBytes(exchange, "exchange");
      const std::string from = c.input.empty() ? input : c.input;
      LogCapture log;
      FrontEnd engine(options, exchange);
      BOOST_TEST(!engine.run(from, c.list, c.rules));
      BOOST_TEST(log.lines == plus(configLines(from, c.list, c.rules), {LOG_ERROR, c.logged}),
                 boost::test_tools::per_element());
      BOOST_TEST(readBytes(input) == kExample);
      BOOST_TEST(readBytes(names) == "keep");
      BOOST_TEST(readBytes(options) == "options");
      BOOST_TEST(readBytes(exchange) == "exchange");
      // Some cases pass a rules name that clashes with nothing. It is not created either, so all
      // names must be compared before the first output is opened.
      BOOST_TEST(!exists(rules));
      BOOST_TEST(!exists(folder / "new.txt"));
      BOOST_TEST(engine.questions == 0);
    }
  }
}

BOOST_AUTO_TEST_CASE(a_failed_write_is_an_error) {
  // On Linux every write to this device fails as if the disk were full. Where the device is
  // missing, the test ends without checking anything.
  if (!exists("/dev/full")) return;
  ScratchFolder folder;
  writeBytes(folder / "in.txt", kExample);
  // Each output gets its turn alone, so the message has to name the right one. Text this short can
  // sit in a stream's buffer until it is flushed or closed, so an engine that looked only at the
  // writes themselves would miss the failure.
  for (bool asList : {true, false}) {
    LogCapture log;
    TestEngine engine;
    BOOST_TEST(!engine.run(folder / "in.txt", asList ? "/dev/full" : "", asList ? "" : "/dev/full"));
    BOOST_TEST(log.lines.back().level == LOG_ERROR);
    BOOST_TEST(log.lines.back().message == std::string("Problem with ") + (asList ? "output list" : "output replace") +
                                               " : File write error (No space left on device)\n\tFilename: /dev/full");
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Cancellation)

// Three paragraphs: three questions while learning, three while finding. A
// stopped run leaves the outputs it had opened as they were.
BOOST_AUTO_TEST_CASE(a_stop_leaves_the_earlier_outputs) {
  // The text has no line end after the last paragraph, so no empty fourth section follows and each
  // pass asks exactly three times.
  const std::string text = "met Orvel.\n\nmet Tamber.\n\nmet Brenno.";
  {
    ScratchFolder folder;
    writeBytes(folder / "in.txt", text);
    TestEngine engine;
    BOOST_TEST(engine.run(folder / "in.txt", folder / "names.txt", ""));
    BOOST_TEST(engine.questions == 6);
  }
  // Stops 1 to 3 fall into learning and 4 to 6 into finding. The run above fixed the total at six,
  // so this covers every question; a seventh stop would never be reached.
  for (int stopAt = 1; stopAt <= 6; ++stopAt) {
    BOOST_TEST_CONTEXT("stop at question " << stopAt) {
      ScratchFolder folder;
      writeBytes(folder / "in.txt", text);
      // Both outputs exist beforehand, so the folder holds three files: the input and the two
      // outputs. The count at the end would be four or more if the engine left a temporary behind.
      writeBytes(folder / "names.txt", "old");
      writeBytes(folder / "rules.txt", "old");
      LogCapture log;
      TestEngine engine(stopAt);
      BOOST_TEST(!engine.run(folder / "in.txt", folder / "names.txt", folder / "rules.txt"));
      // Once told to stop, the engine must not ask again. The test engine would go on answering
      // yes, and the count would then exceed stopAt.
      BOOST_TEST(engine.questions == stopAt);
      // A stop makes run return false but is logged as a warning, so callers cannot take every
      // false for an error in the log.
      BOOST_TEST(log.lines == plus(configLines(folder / "in.txt", folder / "names.txt", folder / "rules.txt"),
                                   {LOG_WARNING, "Processing was stopped."}),
                 boost::test_tools::per_element());
      BOOST_TEST(readBytes(folder / "names.txt") == "old");
      BOOST_TEST(readBytes(folder / "rules.txt") == "old");
      // No temporary is left beside them.
      BOOST_TEST(std::distance(boost::filesystem::directory_iterator(folder.path()),
                               boost::filesystem::directory_iterator()) == 3);
      BOOST_TEST(engine.progress == std::vector<double>{0.01}, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
