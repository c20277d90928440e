/*
 * Decides whether a label is selected by looking at fixed columns of it. The constructors do the
 * parsing and throw parsing_error on a specification they cannot read, so isSelected only tests a
 * label against what was stored. One validator requires every stored literal and number range to
 * hold, another looks up a single slice of the label in a list read from a stream, and the last
 * accepts any label. Columns are written from 1 but stored from 0, and labels lose their control
 * bytes before columns are counted.
 */
#include "utils/SelectValidator.h"

#include <algorithm>

#include "exceptions/IoErrors.h"
#include "utils/StringFunc.h"

namespace {

[[noreturn]] void failParsing(const char* function, const char* file, int line,
                              const std::string& message, const std::string* text) {
  parsing_error error(message);
  // The text is optional: a null leaves err_text unset, which the handler in the
  // NormalSelectValidator constructor allows for.
  if (text != nullptr) error << err_text(*text);
  boost::throw_exception(error, boost::source_location(file, static_cast<boost::uint_least32_t>(line), function));
}

// Records the parsing function, not this helper, as the thrower.
#define FAIL_PARSING(message, text) \
  failParsing(BOOST_CURRENT_FUNCTION, __FILE__, __LINE__, (message), (text))

// A column number as written in an entry: an integer from 1.
bool parseColumn(const std::string& item, int& column) {
  int value = 0;
  // The output is written only on success, so a failed parse leaves the caller's variable as it
  // was.
  if (!parseInt(item, value) || value < 1) return false;
  column = value;
  return true;
}

// The label as the columns count it: without its control bytes.
std::string columnsOf(const std::string& label) { return removeUnprintableCpy(label); }

}  // namespace

SelectValidator::SelectValidator(std::string specification)
    : specification(std::move(specification)) {}

SelectValidator::~SelectValidator() {}

std::string SelectValidator::getSpecification() const { return specification; }

NormalSelectValidator::NormalSelectValidator(const std::string& specification)
    : SelectValidator(specification) {
  std::string cleaned = removeUnprintableCpy(specification);
  trimPunctRef(cleaned);
  try {
    parse(cleaned);
  } catch (parsing_error& error) {
    // Say which entry failed: the handler sees only this one error.
    const std::string* message = boost::get_error_info<err_message>(error);
    const std::string* text = boost::get_error_info<err_text>(error);
    std::string wrapped =
        "Invalid normal select specification (" + (message ? *message : std::string()) + ")";
    std::string context = cleaned;
    if (text != nullptr && !text->empty() && *text != cleaned) {
      context += "     (" + *text + ")";
    }
    // Both strings are complete before this line, because message and text point into the error
    // whose entries are replaced here. The bare throw then passes on the same error, with its
    // recorded throw location.
    error << err_message(wrapped) << err_text(context);
    throw;
  }
}

NormalSelectValidator::~NormalSelectValidator() {}

void NormalSelectValidator::parse(const std::string& cleaned) {
  std::vector<std::string> parts;
  tokenizeString(cleaned, parts, ".");
  if (parts.size() < 2) {
    std::string original = getSpecification();
    FAIL_PARSING("Not found any '.'; expected at least one", &original);
  }

  std::vector<std::string> columnItems;
  std::vector<std::string> valueItems;
  trimPunctRef(parts[0]);
  trimPunctRef(parts[1]);
  // Columns stand before the first dot and values after it, paired by position: "1,3-4.5,10-20"
  // asks for 5 in column 1 and for 10 to 20 in columns 3 to 4, stored as {0,0},{5,5} and
  // {2,3},{10,20}.
  tokenizeString(parts[0], columnItems, ",");
  tokenizeString(parts[1], valueItems, ",");

  // Surplus items of the longer list are ignored unread.
  std::size_t pairs = std::min(columnItems.size(), valueItems.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::string& columnItem = columnItems[i];
    int first = 0;
    int last = 0;
    std::string::size_type dash = columnItem.find('-');
    if (dash == std::string::npos) {
      if (!parseColumn(columnItem, first)) FAIL_PARSING("column not integer", &columnItem);
      last = first;
    } else {
      std::string before = columnItem.substr(0, dash);
      std::string after = columnItem.substr(dash + 1);
      if (!parseColumn(before, first)) FAIL_PARSING("column not integer", &before);
      if (!parseColumn(after, last)) FAIL_PARSING("column not integer", &after);
      if (last < first) FAIL_PARSING("invalid range", &columnItem);
    }

    const std::string& valueItem = valueItems[i];
    dash = valueItem.find('-');
    if (dash == std::string::npos) {
      int value = 0;
      // A number is tried first and becomes a range of one value, whatever its length, so "3-5.7"
      // compares by value. Other text must fill the columns exactly: "3-5.abc" has 5 - 3 + 1 = 3
      // columns and is stored as the literal "abc" at offset 2.
      if (parseInt(valueItem, value)) {
        ranges.push_back({{first - 1, last - 1}, {value, value}});
      } else if (valueItem.size() == static_cast<std::size_t>(last) - first + 1) {
        literals.push_back({first - 1, valueItem});
      } else {
        FAIL_PARSING("value and column size don't match", nullptr);
      }
    } else {
      // A value with a dash is read as a number range, so a literal cannot contain one.
      std::string before = valueItem.substr(0, dash);
      std::string after = valueItem.substr(dash + 1);
      int low = 0;
      int high = 0;
      if (!parseInt(before, low)) FAIL_PARSING("expected number", &before);
      if (!parseInt(after, high)) FAIL_PARSING("expected number", &after);
      if (high < low) FAIL_PARSING("invalid range", &valueItem);
      ranges.push_back({{first - 1, last - 1}, {low, high}});
    }
  }
}

bool NormalSelectValidator::isSelected(const std::string& label) const {
  std::string columns = columnsOf(label);
  for (const auto& literal : literals) {
    std::size_t first = static_cast<std::size_t>(literal.first);
    // The size test comes first because compare throws when its start lies past the end. A label
    // that ends inside the literal compares unequal and is not selected.
    if (columns.size() <= first || columns.compare(first, literal.second.size(), literal.second) != 0) {
      return false;
    }
  }
  for (const auto& range : ranges) {
    std::size_t first = static_cast<std::size_t>(range.first.first);
    std::size_t width = static_cast<std::size_t>(range.first.second - range.first.first) + 1;
    int value = 0;
    // The size test also guards substr. A label that ends inside the range is judged by the
    // columns it has, and columns that do not parse as a number reject the label.
    if (columns.size() <= first || !parseInt(columns.substr(first, width), value) ||
        value < range.second.first || value > range.second.second) {
      return false;
    }
  }
  return true;
}

ExactMatchValidator::ExactMatchValidator(const std::string& specification, std::istream& valueList)
    : SelectValidator(specification), firstColumn(0), width(0) {
  std::string columns = removeUnprintableCpy(specification);
  removeCharsRef(columns, ".*");
  trimStringRef(columns);

  // Without a dash both ends keep the same text, so "7" gives firstColumn 6 and width 1.
  std::string before = columns;
  std::string after = columns;
  std::string::size_type dash = columns.find('-');
  if (dash != std::string::npos) {
    before = columns.substr(0, dash);
    after = columns.substr(dash + 1);
  }
  int first = 0;
  int last = 0;
  if (!parseColumn(before, first)) FAIL_PARSING("column not integer", &before);
  if (!parseColumn(after, last)) FAIL_PARSING("column not integer", &after);
  firstColumn = first - 1;
  // The width may be zero or negative, and isSelected tells the cases apart: "3-5" gives 3, "5-4"
  // gives 0 and "5-3" gives -1.
  width = last - first + 1;

  // One value per line up to a line "@@". The read that meets the end of the
  // list after a final line end yields an empty value, which is kept.
  std::string line;
  while (valueList.good()) {
    std::getline(valueList, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the comparison uses a trimmed copy; the value is kept with its blanks, which must then
    // match the label's columns.
    if (trimStringCpy(line) == "@@") break;
    values.push_back(line);
  }
}

ExactMatchValidator::~ExactMatchValidator() {}

bool ExactMatchValidator::isSelected(const std::string& label) const {
  std::string columns = columnsOf(label);
  std::size_t first = static_cast<std::size_t>(firstColumn);
  if (first >= columns.size()) return false;
  std::string piece;
  if (width > 0) {
    piece = columns.substr(first, static_cast<std::size_t>(width));
  } else if (width < 0) {
    // A negative width takes the rest of the label from the first column on; a zero width leaves
    // the piece empty.
    piece = columns.substr(first);
  }
  return std::find(values.begin(), values.end(), piece) != values.end();
}

SelectAllValidator::SelectAllValidator() : SelectValidator(std::string()) {}

SelectAllValidator::~SelectAllValidator() {}

bool SelectAllValidator::isSelected(const std::string&) const { return true; }
