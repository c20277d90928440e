/*
 * Collects name and value pairs from a stream and hands them over only after the whole file was
 * read. A name ends at white space; readValue takes what follows, up to the chosen line end.
 */
#include "bridge/KeyValueOptions.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

std::string readValue(std::istream& in, ValueEnd valueEnd) {
  std::string value;
  if (valueEnd == ValueEnd::LineFeed) {
    // A CR does not end the value here: "1 CR y" stays one value, while the other mode stops after
    // "1" and leaves "y" as the next name.
    std::getline(in, value);
    return value;
  }
  std::istream::int_type c;
  while ((c = in.peek()) != std::istream::traits_type::eof() &&
         !isnewline(static_cast<unsigned char>(c))) {
    value.push_back(static_cast<char>(in.get()));
  }
  return value;
}

}  // namespace

void readKeyValueOptions(const std::string& path, ValueEnd valueEnd,
                         const std::function<void(const std::string&, const std::string&)>& apply) {
  std::ifstream in;
  openToRead(in, path, std::ios::in | std::ios::binary);
  checkOpenedFile(in, path, "option file");
  // Options read in part would run a call the host did not ask for.
  std::vector<std::pair<std::string, std::string>> options;
  try {
    throwWhenBad(in);
    readBOM(in);
    while (in.good()) {
      std::string key;
      in >> key;
      // Only white space was left, such as blank lines at the end.
      if (key.empty()) break;
      const std::string value = readValue(in, valueEnd);
      options.emplace_back(trimStringCpy(key), trimStringCpy(value));
    }
  } catch (...) {
    rethrowReadFailure(path, "option file");
  }
  // Outside the try, so an exception from apply reaches the caller as thrown, not as a read
  // failure.
  for (const auto& option : options) apply(option.first, option.second);
}

int optionInt(const std::string& value) {
  int number = 0;
  parseInt(value, number);
  return number;
}

double optionDouble(const std::string& value) {
  double number = 0.0;
  parseDouble(value, number);
  return number;
}

bool optionBool(const std::string& value) { return toLowerCaseCpy(value) == "true"; }
