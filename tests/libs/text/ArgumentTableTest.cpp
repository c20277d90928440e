// The console programs' argument table: the greedy value rule, repeated and
// undeclared options, short value lists, and the return count; and the timer.
#include <boost/test/unit_test.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "text/ArgumentTable.h"
#include "utils/Timer.h"

namespace {

typedef std::vector<std::string> Words;

// One command line with the options declared for it and the state expected after parsing.
struct Case {
  const char* name;
  std::vector<std::pair<std::string, size_t> > declared;
  Words argv;
  // Expected return value of parse: options and stray words after the program name, without the
  // values that options consume. In the mixed case these are in.txt, -noorder, -w, -d and the last
  // -f, so 5.
  size_t taken;
  // Must be listed in sorted name order, because the names are also compared in sequence with
  // those the table returns.
  std::vector<std::pair<std::string, Words> > given;
  // Holds declared options that were not given as well as stray words, values and the program
  // name, none of which may count as set.
  Words notSet;
};

}  // namespace

BOOST_AUTO_TEST_SUITE(ArgumentTableParse)

BOOST_AUTO_TEST_CASE(ParseTable) {
  // An option takes the words after it as values whatever they look like, up to its declared
  // number or the end of the line. That is why -w with two values swallows 4 and -f in the mixed
  // case, and only the later -f is set.
  const Case cases[] = {
      {"a declared option becomes a value", {{"-d", 1}, {"-p", 0}}, {"exe", "-d", "-p"}, 1, {{"-d", {"-p"}}}, {"-p"}},
      {"missing value at the end", {{"-f", 1}}, {"exe", "-f"}, 1, {{"-f", {}}}, {}},
      {"the last occurrence wins", {{"-l", 1}}, {"exe", "-l", "2", "-l", "5"}, 2, {{"-l", {"5"}}}, {}},
      {"undeclared word", {{"-f", 1}}, {"exe", "-x"}, 1, {}, {"-x", "-f"}},
      {"extra word after the values", {{"-o", 2}}, {"exe", "-o", "a", "b", "c"}, 2, {{"-o", {"a", "b"}}}, {"c"}},
      {"fewer values than declared", {{"-o", 2}}, {"exe", "-o", "a"}, 1, {{"-o", {"a"}}}, {}},
      {"program name only", {{"-f", 1}}, {"exe"}, 0, {}, {"-f", "exe"}},
      {"nothing at all", {{"-f", 1}}, {}, 0, {}, {"-f"}},
      {"the program name is never an option", {{"-f", 1}}, {"-f", "x"}, 1, {}, {"-f"}},
      {"names are case-sensitive", {{"-f", 1}}, {"exe", "-F", "x"}, 2, {}, {"-f", "-F"}},
      {"no prefix matching", {{"--help", 0}}, {"exe", "--he"}, 1, {}, {"--help", "--he"}},
      {"no equals syntax", {{"-f", 1}}, {"exe", "-f=x"}, 1, {}, {"-f", "-f=x"}},
      {"an option as its own value", {{"-a", 1}}, {"exe", "-a", "-a"}, 1, {{"-a", {"-a"}}}, {}},
      {"a switch given twice", {{"-p", 0}}, {"exe", "-p", "-p"}, 2, {{"-p", {}}}, {}},
      {"mixed",
       {{"-f", 1}, {"-d", 1}, {"-noorder", 0}, {"-w", 2}},
       {"exe", "in.txt", "-noorder", "-w", "4", "-f", "-d", "x", "-f", "list"},
       5,
       {{"-d", {"x"}}, {"-f", {"list"}}, {"-noorder", {}}, {"-w", {"4", "-f"}}},
       {"in.txt", "x", "list"}},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      ArgumentTable table;
      for (const auto& option : c.declared) {
        table.addArgument(option.first, option.second);
      }
      std::vector<const char*> argv;
      for (const std::string& word : c.argv) {
        argv.push_back(word.c_str());
      }
      // Ends the array with a null pointer as main's argv does. It is not part of the count passed
      // to parse, and it gives the empty command line a valid array as well.
      argv.push_back(nullptr);
      BOOST_TEST(table.parse(c.argv.size(), argv.data()) == c.taken);

      Words expectedNames;
      for (const auto& option : c.given) {
        BOOST_TEST_CONTEXT(option.first) {
          BOOST_TEST(table.isSet(option.first));
          // The old entry must disappear, so getValues has to replace the list, even with an empty
          // one for a switch.
          Words values = {"stale"};
          BOOST_TEST(table.getValues(option.first, values));
          BOOST_TEST(values == option.second, boost::test_tools::per_element());
        }
        expectedNames.push_back(option.first);
      }
      for (const std::string& name : c.notSet) {
        BOOST_TEST_CONTEXT(name) {
          BOOST_TEST(!table.isSet(name));
          // For an option that is not set, the caller's list must stay as it was.
          Words values = {"untouched"};
          BOOST_TEST(!table.getValues(name, values));
          BOOST_TEST(values == Words{"untouched"}, boost::test_tools::per_element());
        }
      }
      Words names = {"stale"};
      table.getArgumentNames(names);
      BOOST_TEST(names == expectedNames, boost::test_tools::per_element());
    }
  }
}

BOOST_AUTO_TEST_CASE(RedeclaringReplacesTheValueCount) {
  ArgumentTable table;
  table.addArgument("-n", 2);
  table.addArgument("-n", 0);
  const char* argv[] = {"exe", "-n", "a"};
  // With no values declared, "a" is a stray word and counts beside -n, giving 2. Under the first
  // declaration it would be a value and the result 1.
  BOOST_TEST(table.parse(3, argv) == 2u);
  Words values;
  BOOST_TEST(table.getValues("-n", values));
  BOOST_TEST(values.empty());
}

BOOST_AUTO_TEST_CASE(ProgramArgumentsPassUnchanged) {
  char program[] = "exe";
  char option[] = "-f";
  char value[] = "list.txt";
  // An array of char*, as main receives it. C++ converts char** to const char* const* but not to
  // const char**, so the call below depends on how parse declares its parameter.
  char* argv[] = {program, option, value, nullptr};
  ArgumentTable table;
  table.addArgument("-f", 1);
  table.parse(3, argv);
  Words values;
  BOOST_TEST(table.getValues("-f", values));
  BOOST_TEST(values == Words{"list.txt"}, boost::test_tools::per_element());
}

// The first value word, or nothing when the option is absent or the command
// line ended before its value: then the caller's value stays.
BOOST_AUTO_TEST_CASE(TheFirstValueOfAGivenOption) {
  ArgumentTable table;
  table.addArgument("-o", 2);
  table.addArgument("-f", 1);
  table.addArgument("-p", 0);
  // The line ends right after -f, so that option is given but has no value.
  const char* argv[] = {"exe", "-p", "-o", "a", "b", "-f"};
  table.parse(6, argv);
  std::string value = "kept";
  BOOST_TEST(table.getValue("-o", value));
  BOOST_TEST(value == "a");
  value = "kept";
  // Three ways to have no first value: its value is missing, it is a switch, or it was never
  // declared.
  for (const char* name : {"-f", "-p", "-x"}) {
    BOOST_TEST(!table.getValue(name, value), name);
    BOOST_TEST(value == "kept", name);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TimerElapsed)

BOOST_AUTO_TEST_CASE(ElapsedTimeNeverShrinksAndCountsSleeps) {
  // A const timer can be read repeatedly, and reading does not restart it.
  const Timer timer;
  const double first = timer.secondsPassed();
  BOOST_TEST(first >= 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double second = timer.secondsPassed();
  BOOST_TEST(second >= first);
  // sleep_for blocks for at least the requested time, so 0.030 is a firm lower limit.
  BOOST_TEST(second >= 0.030);
  // The upper limit is wide enough for a busy machine, yet a result in microseconds, about 30000,
  // would exceed it.
  BOOST_TEST(second < 60.0);
}

BOOST_AUTO_TEST_SUITE_END()
