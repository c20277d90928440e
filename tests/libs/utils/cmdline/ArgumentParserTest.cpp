// The option parser: configuration-stream and option-file syntax (line ends,
// byte-order marks, comments, sections), rejection of undeclared names and bad
// lines, the command line, the help switch and the storing rule across parses.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/program_options.hpp>

#include "ScratchFolder.h"
#include "utils/ArgumentParser.h"

namespace po = boost::program_options;

namespace {

// A parser declaring the string options "a", "b" and "sec.key" and the
// integer option "n", in two groups.
struct DeclaredParser {
  ArgumentParser parser;
  // Both groups are added before a parse runs, since a name counts as unknown unless an added
  // group declares it. Test cases build a fresh object per table row, because stored values
  // survive from one parse to the next.
  DeclaredParser() {
    po::options_description first("options 1");
    first.add_options()("a", po::value<std::string>(), "a option");
    po::options_description second("options 2");
    second.add_options()("b", po::value<std::string>(), "b option")(
        "sec.key", po::value<std::string>(), "key of a section")("n", po::value<int>(), "a number");
    parser.addOptions(first);
    parser.addOptions(second);
  }
};

// Runs a parse and names the kind of error it raised, "ok" when none.
template <typename Parse>
std::string outcomeOf(Parse parse) {
  // The specific Boost types must stand before std::exception, from which they derive; placed
  // first, the general handler would swallow them. An error outside the listed ones comes back
  // with its own text, so a failed check shows what was raised.
  try {
    parse();
  } catch (const po::unknown_option&) {
    return "unknown";
  } catch (const po::invalid_config_file_syntax&) {
    return "syntax";
  } catch (const po::invalid_command_line_syntax&) {
    return "cmdsyntax";
  } catch (const po::multiple_occurrences&) {
    return "multiple";
  } catch (const po::invalid_option_value&) {
    return "badvalue";
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "ok";
}

// "name=value" for every option stored, in name order, joined by '|' (only
// the name for a value that is no string); shows what a parse stored,
// including that it stored nothing.
std::string storedStrings(const ArgumentParser& parser) {
  std::string result;
  for (const auto& entry : parser.getArguments()) {
    if (!result.empty()) {
      result += "|";
    }
    result += entry.first + "=";
    // The type is tested first because as<std::string>() throws on any other type. An int such as
    // 12 for n therefore shows as "n=", the same text as an entry left without a value, so tests
    // of numbers must read them directly.
    if (entry.second.value().type() == typeid(std::string)) {
      result += entry.second.as<std::string>();
    }
  }
  return result;
}

// The text is a C string, so a row cannot hold a NUL byte; stored is compared for failing rows
// too.
struct TextCase {
  const char* text;
  const char* outcome;
  const char* stored;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(ConfigurationStream)

BOOST_AUTO_TEST_CASE(SyntaxTable) {
  // A section header is put before the names below it with a dot: key under [sec] becomes sec.key,
  // and a trailing dot as in [sec.] is not doubled. So a under [sec] becomes sec.a, which is not
  // declared. Only the first equals sign splits a line, which leaves x=y as the value of a=x=y.
  const TextCase cases[] = {
      {"a=text", "ok", "a=text"},
      {"a=text \nb=text \n", "ok", "a=text|b=text"},
      // A carriage return before the line end is trimmed like a blank.
      {"a=text\r\nb=more\r\n", "ok", "a=text|b=more"},
      {"a=text\r", "ok", "a=text"},
      {"a=\r\n", "ok", "a="},
      {"\r\n\r\n  \t\r\na=x\r\n\r\n", "ok", "a=x"},
      {" \t a \t = \t two words \t \r\n", "ok", "a=two words"},
      {"# a comment\r\na=x # trailing comment\r\n#b=y\n", "ok", "a=x"},
      {"[sec]\r\nkey=v\r\n", "ok", "sec.key=v"},
      {"[sec.]\nkey=v\n", "ok", "sec.key=v"},
      {"a=x=y", "ok", "a=x=y"},
      {"", "ok", ""},
      {"c=text", "unknown", ""},
      {"A=text", "unknown", ""},
      {"key=v", "unknown", ""},
      {"[sec]\na=x\n", "unknown", ""},
      // The parse step fails before anything is stored.
      {"a=x\nc=y\n", "unknown", ""},
      {"a text", "syntax", ""},
      {"a=x\r\nb\r\n", "syntax", ""},
      // A second value fails while storing, after the first was stored.
      {"a=1\na=2\n", "multiple", "a=1"},
      // Boost creates the entry before converting into it: the name stays
      // behind with an empty value.
      {"n=twelve", "badvalue", "n="},
      // A byte-order mark is only skipped when reading a file.
      {"\xEF\xBB\xBF" "a=x", "unknown", ""},
  };
  for (const TextCase& c : cases) {
    BOOST_TEST_CONTEXT("stream \"" << c.text << "\"") {
      DeclaredParser declared;
      std::istringstream in(c.text);
      BOOST_TEST(outcomeOf([&] { declared.parser.parseStream(in); }) == c.outcome);
      BOOST_TEST(storedStrings(declared.parser) == c.stored);
    }
  }
}

BOOST_AUTO_TEST_CASE(ValuesAreConvertedToTheDeclaredType) {
  DeclaredParser declared;
  // The blanks and the carriage return must be gone before the conversion, since Boost would
  // refuse "12\r" as an int. as<int>() itself throws if the value was kept as text.
  std::istringstream in("n = 12\r\n");
  declared.parser.parseStream(in);
  BOOST_TEST(declared.parser.getArguments()["n"].as<int>() == 12);
}

BOOST_AUTO_TEST_CASE(UndeclaredNameOnAParserWithOneGroup) {
  ArgumentParser parser;
  po::options_description first("options 1");
  first.add_options()("a", po::value<std::string>(), "a option");
  parser.addOptions(first);
  std::istringstream good("a=text");
  parser.parseStream(good);
  BOOST_TEST(parser.getArguments().count("a") == 1u);
  BOOST_TEST(parser.getArguments()["a"].as<std::string>() == "text");
  std::istringstream bad("b=text");
  BOOST_CHECK_THROW(parser.parseStream(bad), po::unknown_option);
}

// Boost skips a name that already has a stored value, so the first stream's a wins and the second
// adds only b. This holds between parses; the same name twice within one stream is an error
// instead.
BOOST_AUTO_TEST_CASE(AnEarlierParseKeepsItsValue) {
  DeclaredParser declared;
  std::istringstream first("a=first\n");
  std::istringstream second("a=second\nb=new\n");
  declared.parser.parseStream(first);
  declared.parser.parseStream(second);
  BOOST_TEST(storedStrings(declared.parser) == "a=first|b=new");
}

BOOST_AUTO_TEST_CASE(AFailedParseKeepsWhatWasStoredBefore) {
  DeclaredParser declared;
  std::istringstream first("a=kept\n");
  // The good line b=x comes before the bad one and is still absent from the result, because the
  // whole stream is parsed before storing begins.
  std::istringstream second("b=x\nunknown=y\n");
  declared.parser.parseStream(first);
  BOOST_CHECK_THROW(declared.parser.parseStream(second), po::unknown_option);
  BOOST_TEST(storedStrings(declared.parser) == "a=kept");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(OptionFile)

BOOST_AUTO_TEST_CASE(FileTable) {
  // The literals are split after the mark because a hex escape takes as many hex digits as follow:
  // written in one piece, \xBFa would be read as a single escape, with the a of the name inside
  // it.
  const TextCase cases[] = {
      {"a=text\nb=more\n", "ok", "a=text|b=more"},
      {"\xEF\xBB\xBF" "a=text\r\nb=more\r\n", "ok", "a=text|b=more"},
      {"\xEF\xBB\xBF" "a=text\r", "ok", "a=text"},
      {"\xEF\xBB\xBF", "ok", ""},
      {"\xEF\xBB\xBF" "\r\n", "ok", ""},
      {"", "ok", ""},
      // Only one mark is skipped; a second one is part of the first name.
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "a=x", "unknown", ""},
      // Part of a mark is not skipped either.
      {"\xEF\xBB" "a=x", "unknown", ""},
      {"\xEF\xBB\xBF" "c=x\r\n", "unknown", ""},
      {"\xEF\xBB\xBF" "a x\r\n", "syntax", ""},
  };
  corvane_test::ScratchFolder scratch("cmdline");
  int index = 0;
  for (const TextCase& c : cases) {
    BOOST_TEST_CONTEXT("file \"" << c.text << "\"") {
      const std::string path = scratch.file("options" + std::to_string(index++) + ".txt", c.text);
      DeclaredParser declared;
      BOOST_TEST(outcomeOf([&] { declared.parser.parseFile(path); }) == c.outcome);
      BOOST_TEST(storedStrings(declared.parser) == c.stored);
    }
  }
}

// Neither a missing path nor a folder's path raises an error, and the result looks the same as for
// an empty file. A caller that depends on the file must find out by other means whether it was
// there.
BOOST_AUTO_TEST_CASE(AFileThatDoesNotOpenStoresNothing) {
  corvane_test::ScratchFolder scratch("cmdline");
  const std::string missing = scratch / "missing.txt";
  const std::string folder = scratch.path();
  for (const std::string& path : {missing, folder}) {
    BOOST_TEST_CONTEXT(path) {
      DeclaredParser declared;
      BOOST_CHECK_NO_THROW(declared.parser.parseFile(path));
      BOOST_TEST(declared.parser.getArguments().empty());
    }
  }
}

BOOST_AUTO_TEST_CASE(FileAfterCommandLineKeepsTheCommandLineValue) {
  corvane_test::ScratchFolder scratch("cmdline");
  const std::string path = scratch.file("options.txt", "a=from file\r\nb=from file\r\n");
  DeclaredParser declared;
  const char* argv[] = {"exe", "--a", "from command line"};
  // The order decides: the value stored first stays, so the command line is parsed before the
  // file. With the two calls swapped, a would hold "from file".
  declared.parser.parseCmd(3, argv);
  declared.parser.parseFile(path);
  BOOST_TEST(storedStrings(declared.parser) == "a=from command line|b=from file");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(CommandLine)

BOOST_AUTO_TEST_CASE(CommandLineTable) {
  struct Case {
    std::vector<const char*> argv;
    const char* outcome;
    const char* stored;
    bool help;
  };
  // The short form -h is stored under its long name. Its entry holds no string, so storedStrings
  // shows a bare "help=". Help does not stop the parse: with --a x after it, both are stored.
  const Case cases[] = {
      {{"exe"}, "ok", "", false},
      {{"exe", "--a", "text"}, "ok", "a=text", false},
      {{"exe", "--a=text", "--b", "x"}, "ok", "a=text|b=x", false},
      {{"exe", "--sec.key", "v"}, "ok", "sec.key=v", false},
      {{"exe", "-h"}, "ok", "help=", true},
      {{"exe", "--help"}, "ok", "help=", true},
      {{"exe", "--help", "--a", "x"}, "ok", "a=x|help=", true},
      {{"exe", "--c", "x"}, "unknown", "", false},
      {{"exe", "-x"}, "unknown", "", false},
      {{"exe", "--a"}, "cmdsyntax", "", false},
      {{"exe", "--a", "x", "--a", "y"}, "multiple", "a=x", false},
      {{"exe", "--n", "many"}, "badvalue", "n=", false},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const char* word : c.argv) {
      words += std::string(" ") + word;
    }
    BOOST_TEST_CONTEXT("command line" << words) {
      DeclaredParser declared;
      // The vector has no closing null pointer as main's array does, so parseCmd must go by the
      // count it is given.
      BOOST_TEST(outcomeOf([&] { declared.parser.parseCmd(static_cast<int>(c.argv.size()), c.argv.data()); }) ==
                 c.outcome);
      BOOST_TEST(storedStrings(declared.parser) == c.stored);
      BOOST_TEST(declared.parser.isHelpFlag() == c.help);
    }
  }
}

BOOST_AUTO_TEST_CASE(ANewParserHasNoHelpFlag) {
  ArgumentParser parser;
  BOOST_TEST(!parser.isHelpFlag());
  BOOST_TEST(parser.getArguments().empty());
}

BOOST_AUTO_TEST_CASE(ProgramArgumentsPassUnchanged) {
  // main() hands over a modifiable array.
  char program[] = "exe";
  char name[] = "--a";
  char value[] = "text";
  // A char** converts to const char* const* but not to const char**, so this call also checks at
  // compile time that the parameter type takes main's own argv.
  char* argv[] = {program, name, value};
  DeclaredParser declared;
  declared.parser.parseCmd(3, argv);
  BOOST_TEST(storedStrings(declared.parser) == "a=text");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(HelpText)

BOOST_AUTO_TEST_CASE(HelpListsEveryGroupInOrder) {
  ArgumentParser parser;
  po::options_description some("some options");
  some.add_options()("a", po::value<std::string>(), "a option");
  parser.addOptions(some);
  const std::string help = parser.getHelpMessage();
  for (const char* part : {"Help", "--help", "-h", "print help message", "some options", "--a", "a option"}) {
    BOOST_TEST_CONTEXT(part) { BOOST_TEST(help.find(part) != std::string::npos); }
  }
  // find gives npos, the largest value, for a missing text, so this comparison alone would pass if
  // "some options" were absent; the loop above rules that out.
  BOOST_TEST(help.find("Help") < help.find("some options"));
}

BOOST_AUTO_TEST_CASE(HelpOfANewParserHoldsOnlyTheHelpGroup) {
  // The text is held by value and so outlives the temporary parser. The search below needs the
  // dashes, as a bare a also occurs in "message".
  const std::string help = ArgumentParser().getHelpMessage();
  BOOST_TEST(help.find("--help") != std::string::npos);
  BOOST_TEST(help.find("--a") == std::string::npos);
}

BOOST_AUTO_TEST_SUITE_END()
