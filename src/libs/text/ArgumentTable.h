// The simple command-line table of the console programs: options are declared
// with the number of words that follow them, the command line is split once,
// and the program then asks which options were given and with which words.
#ifndef CORVANE_TEXT_ARGUMENTTABLE_H
#define CORVANE_TEXT_ARGUMENTTABLE_H

#include <cstddef>
#include <string>
#include <vector>

#include "utils/TreeMap.h"

class ArgumentTable {
 public:
  ArgumentTable();
  ~ArgumentTable();

  // Declares an option (a whole, case-sensitive word such as "-f") that takes
  // valueCount following words; declaring it again replaces the count.
  void addArgument(const std::string& name, size_t valueCount);

  // One option and the number of words that follow it: a program keeps its
  // whole table as an array of these and declares it at once.
  struct Declaration {
    const char* name;
    size_t valueCount;
  };
  template <size_t N>
  void addArguments(const Declaration (&options)[N]) {
    for (const Declaration& option : options) addArgument(option.name, option.valueCount);
  }

  // Splits argv[1..argc-1]. An option takes up to its count of following
  // words whatever they look like, even another option's name; a repeated
  // option keeps only its last values. Returns the number of words taken as
  // options or plain arguments (value words not counted).
  size_t parse(size_t argc, const char* const* argv);

  // True when the option was given, even with fewer values than declared.
  bool isSet(const std::string& name) const;

  // When the option was given, replaces values with its value words (maybe
  // none) and returns true; otherwise leaves values untouched.
  bool getValues(const std::string& name, std::vector<std::string>& values) const;

  // When the option was given with at least one value word, sets value to
  // the first and returns true; an option whose value the command line cut
  // off counts as absent. Otherwise leaves value untouched.
  bool getValue(const std::string& name, std::string& value) const;

  // Replaces names with the given options' names in ascending order.
  void getArgumentNames(std::vector<std::string>& names) const;

  // The words that were neither a declared option nor one of its values, in
  // command-line order.
  const std::vector<std::string>& getOtherArguments() const { return otherArguments; }

  // Which of the other words a program names when it ignores them.
  enum class Ignored {
    kOptionLike,  // those that begin with '-'; a plain word passes unnamed
    kEvery,       // every word: the program takes no plain words at all
  };

  // Logs a warning naming each of the other words that `which` covers, in
  // command-line order ("Ignored argument: -N"), so that a mistyped option
  // cannot pass for one that took effect. The run goes on.
  void warnIgnored(Ignored which) const;

 private:
  TreeMap<std::string, std::vector<std::string> > givenOptions;
  TreeMap<std::string, size_t> declaredOptions;
  std::vector<std::string> otherArguments;  // words that are no declared option
};

#endif
