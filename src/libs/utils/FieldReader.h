// Reads records of whitespace-separated fields (line ends are whitespace too)
// exactly as a stream's formatted extraction takes them, and knows the line
// each field starts in. A reader of such records can so tell the end of its
// input from a record it cannot read, and say where that record is, instead
// of ending quietly at it and passing part of a file for the whole.
#ifndef CORVANE_UTILS_FIELDREADER_H
#define CORVANE_UTILS_FIELDREADER_H

#include <charconv>
#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <system_error>

namespace corvane {

// A number read from the start of a text as `stream >> value` reads it from
// a stream in the C locale: the longest start of the text that is a number
// ("12abc" gives 12, "2.5" read as an int gives 2). One instance serves any
// number of texts; a text must outlive its reading.
class NumberText {
 public:
  NumberText();
  NumberText(const NumberText&) = delete;
  NumberText& operator=(const NumberText&) = delete;

  // Whether the text starts with a number of type T that T can hold; then
  // `value` gets it and `used` the number of bytes it took. Otherwise
  // `value` stays as it was. A value out of T's range (2e308 for a double)
  // is no number of T.
  template <class T>
  bool read(const std::string& text, T& value, std::size_t& used) {
    // The suite's own files hold numbers of digits alone, which need no
    // stream: they read the same either way.
    if (allDigits(text)) {
      T read{};
      const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), read);
      if (result.ec != std::errc()) return false;
      value = read;
      used = text.size();
      return true;
    }
    start(text);
    T read{};
    if (!(numbers >> read)) return false;
    value = read;
    used = taken();
    return true;
  }

 private:
  class View : public std::streambuf {
   public:
    void show(const std::string& text);
    std::size_t consumed() const { return static_cast<std::size_t>(gptr() - eback()); }
  };
  static bool allDigits(const std::string& text);
  void start(const std::string& text);
  std::size_t taken() const { return view.consumed(); }

  View view;
  std::istream numbers;
};

class FieldReader {
 public:
  // `in` stands at the start of line `firstLine` of its file (a header the
  // caller has read counts among the lines before).
  FieldReader(std::istream& in, std::size_t firstLine);
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // Whether another record starts: false when only whitespace is left, the
  // input's clean end. Its fields are then read in turn with field() and
  // number(), its first one too.
  bool nextRecord();

  // The next field of the record as text, or as a number read as
  // NumberText reads it, the rest of the field being the next field (as a
  // stream leaves it). A record cut short by the end of the input, and a
  // field that is not a number of T, throw read_error: "The record in line
  // N ends before its <what>." or "The <what> in line N could not be read."
  // with the field as its err_text. The file's name and what it is for are
  // the caller's to add.
  void field(std::string& text, const char* what);
  template <class T>
  T number(const char* what) {
    nextField(what);
    T value{};
    std::size_t used = 0;
    if (!numbers.read(current, value, used)) refuseField(what);
    if (used < current.size()) keepRest(used);
    return value;
  }

 private:
  // The next field into `current`; throws when the input has ended.
  void nextField(const char* what);
  bool readField();
  void keepRest(std::size_t used);
  [[noreturn]] void refuseField(const char* what) const;

  std::istream& in;
  std::size_t line;
  // The record's first line, and the field being read with its line.
  std::size_t recordLine;
  std::string current;
  std::size_t currentLine;
  // A field read ahead (the start of a record) or what a number left of its
  // field: the next field.
  std::string pending;
  std::size_t pendingLine;
  NumberText numbers;
};

}  // namespace corvane

#endif
