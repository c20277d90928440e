/*
 * Splits a command line in one pass into declared options with their value words and everything
 * else. Options have to be declared before parse runs, since a word unknown at that moment is
 * filed among the other arguments. The queries read what parse stored, and parse adds to those
 * results without clearing them first.
 */
#include "text/ArgumentTable.h"

#include "log/Log.h"

ArgumentTable::ArgumentTable() {}

ArgumentTable::~ArgumentTable() {}

void ArgumentTable::addArgument(const std::string& name, size_t valueCount) {
  declaredOptions.insert(name, valueCount);
}

size_t ArgumentTable::parse(size_t argc, const char* const* argv) {
  size_t count = 0;
  size_t next = 1;  // argv[0] is the program name
  while (next < argc) {
    const std::string word(argv[next]);
    ++next;
    if (const size_t* valueCount = declaredOptions[word]) {
      std::vector<std::string> values;
      // The end of the line also ends the values: with "-f" declared for 2 words, a closing "-f a"
      // stores just {a}.
      while (values.size() < *valueCount && next < argc) {
        values.push_back(argv[next]);
        ++next;
      }
      givenOptions.insert(word, values);
    } else {
      otherArguments.push_back(word);
    }
    ++count;
  }
  return count;
}

bool ArgumentTable::isSet(const std::string& name) const { return givenOptions.contains(name); }

bool ArgumentTable::getValues(const std::string& name, std::vector<std::string>& values) const {
  const std::vector<std::string>* given = givenOptions[name];
  if (given == nullptr) {
    return false;
  }
  values = *given;
  return true;
}

bool ArgumentTable::getValue(const std::string& name, std::string& value) const {
  const std::vector<std::string>* given = givenOptions[name];
  if (given == nullptr || given->empty()) return false;
  value = given->front();
  return true;
}

void ArgumentTable::getArgumentNames(std::vector<std::string>& names) const {
  names.clear();
  for (const auto& entry : givenOptions) {
    names.push_back(entry.first);
  }
}

void ArgumentTable::warnIgnored(Ignored which) const {
  for (const std::string& word : otherArguments) {
    // An empty word has no first character to test, so it is named only under kEvery.
    if (which == Ignored::kEvery || (!word.empty() && word[0] == '-')) {
      CORVANE_LOG(LOG_WARNING, "Ignored argument: " << word);
    }
  }
}
