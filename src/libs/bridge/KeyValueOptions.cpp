#include "bridge/KeyValueOptions.h"

#include <fstream>

#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

std::string readValue(std::istream& in, ValueEnd valueEnd) {
  std::string value;
  if (valueEnd == ValueEnd::LineFeed) {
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
  std::ifstream in(path, std::ios::in | std::ios::binary);
  checkOpenedFile(in, path, "option file");
  readBOM(in);
  while (in.good()) {
    std::string key;
    in >> key;
    if (key.empty()) break;
    const std::string value = readValue(in, valueEnd);
    apply(trimStringCpy(key), trimStringCpy(value));
  }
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
