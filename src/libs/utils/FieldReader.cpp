/*
 * Cuts a stream into fields straight from its buffer, counting line ends, and reads numbers
 * through a reusable stream laid over the field's own bytes. readField hands out pending before it
 * reads any further. nextRecord parks a record's first field there, and number parks what it did
 * not use, so "12abc" gives 12 and then the field "abc" on the same line.
 */
#include "utils/FieldReader.h"

#include <locale>
#include <string>

#include "exceptions/IoErrors.h"
#include "utils/ByteClass.h"

namespace corvane {

namespace {

typedef std::char_traits<char> Traits;

}  // namespace

void NumberText::View::show(const std::string& text) {
  // setg takes a plain char pointer; extraction only reads through it.
  char* begin = const_cast<char*>(text.data());
  setg(begin, begin, begin + text.size());
}

// Memory that runs out while a number is read passes on as std::bad_alloc:
// the field is not therefore unreadable.
NumberText::NumberText() : numbers(&view) {
  numbers.imbue(std::locale::classic());
  // Extraction catches what is thrown inside it and sets badbit; with this mask it throws the same
  // error on instead of merely failing.
  numbers.exceptions(std::ios::badbit);
}

bool NumberText::allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void NumberText::start(const std::string& text) {
  view.show(text);
  // A number that ran to the end of the last text left eofbit set, and the next extraction would
  // fail at once.
  numbers.clear();
}

FieldReader::FieldReader(std::istream& in, std::size_t firstLine)
    : in(in), line(firstLine), recordLine(firstLine), currentLine(firstLine), pendingLine(firstLine) {}

bool FieldReader::nextRecord() {
  // A field already waiting starts the record, so asking twice loses nothing.
  if (pending.empty()) {
    if (!readField()) return false;
    keepRest(0);
  }
  recordLine = pendingLine;
  return true;
}

void FieldReader::field(std::string& text, const char* what) {
  nextField(what);
  // The caller's string lends its room to the next field.
  text.swap(current);
}

void FieldReader::nextField(const char* what) {
  if (readField()) return;
  // Names the line the record began in, though the input may have ended lines later.
  BOOST_THROW_EXCEPTION(read_error("The record in line " + std::to_string(recordLine) + " ends before its " + what +
                                   "."));
}

void FieldReader::keepRest(std::size_t used) {
  pending.assign(current, used, std::string::npos);
  pendingLine = currentLine;
}

// Whitespace as the stream's own extraction skips it in the C locale, the
// line ends counted on the way.
bool FieldReader::readField() {
  if (!pending.empty()) {
    current.swap(pending);
    pending.clear();
    currentLine = pendingLine;
    return true;
  }
  current.clear();
  std::streambuf* buffer = in.rdbuf();
  // Reading through the buffer sets no flags on the stream, so this sees only a state left by
  // others.
  if (!in.good() || buffer == nullptr) return false;
  Traits::int_type next = buffer->sgetc();
  while (!Traits::eq_int_type(next, Traits::eof()) && isSpaceByte(Traits::to_char_type(next))) {
    if (Traits::to_char_type(next) == '\n') ++line;
    next = buffer->snextc();
  }
  if (Traits::eq_int_type(next, Traits::eof())) return false;
  currentLine = line;
  // The whitespace that ends the field stays in the buffer; a line end there is counted by the
  // next call, after this field's line is noted.
  do {
    current.push_back(Traits::to_char_type(next));
    next = buffer->snextc();
  } while (!Traits::eq_int_type(next, Traits::eof()) && !isSpaceByte(Traits::to_char_type(next)));
  return true;
}

void FieldReader::refuseField(const char* what) const {
  BOOST_THROW_EXCEPTION(read_error(std::string("The ") + what + " in line " + std::to_string(currentLine) +
                                   " could not be read.")
                        << err_text(current));
}

}  // namespace corvane
