#include "text/Utf8Stream.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "streamfilters/EncodingConverter.h"
#include "streamfilters/UnicodeFilter.h"
#include "text/EncodedInput.h"
#include "text/StringStreams.h"
#include "utils/ByteClass.h"
#include "utils/LineEnds.h"
#include "utils/StreamFunc.h"

namespace {

// Stands for each dropped unit in the converted text: never a byte of UTF-8,
// so the first one is where the first invalid byte was.
const char kDroppedMark = '\xff';

// "Invalid character(s) in line 3, field 2.": the place of the first dropped
// unit, lines and blank-separated fields counted from 1. Lines end at CR LF,
// LF or a CR alone, as the readers of the text end them.
std::string invalidCharactersAt(const std::string& converted) {
  const std::size_t mark = converted.find(kDroppedMark);
  const std::size_t before = mark < converted.size() ? mark : converted.size();
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < before; ++i) {
    if (!corvane::endsLine(converted[i])) continue;
    if (i + 1 < before && corvane::joinsLineEnd(converted[i], converted[i + 1])) ++i;
    ++line;
    lineStart = i + 1;
  }
  std::size_t field = 0;
  bool inField = false;
  for (std::size_t i = lineStart; i <= mark && i < converted.size(); ++i) {
    const bool blank = converted[i] != kDroppedMark && corvane::isSpaceByte(converted[i]);
    if (!blank && !inField) ++field;
    inField = !blank;
  }
  return "Invalid character(s) in line " + std::to_string(line) + ", field " + std::to_string(field) + ".";
}

// Opens a named input: one that does not open is file_open_error, memory
// that runs out while it is opened a read that failed for it.
void openInput(std::ifstream& in, const std::string& fileName, const std::string& description) {
  try {
    openToRead(in, fileName, std::ios::in | std::ios::binary);
  } catch (...) {
    rethrowReadFailure(fileName, description);
  }
  checkOpenedFile(in, fileName, "");
}

}  // namespace

void toUtf8Stream(std::istream& in, std::ostream& out) {
  const ThrowWhenBadScope loudIn(in);
  const ThrowWhenBadScope loudOut(out);
  try {
    // Read on from the bytes that named the encoding, never sought back to:
    // the input may be a pipe.
    corvane::EncodedInput input(in);
    const std::string& encoding = input.encoding();
    if (encoding.empty()) BOOST_THROW_EXCEPTION(unknown_encoding_error());

    // Every input goes through the converter, UTF-8 included: converting
    // UTF-8 to itself is what finds its invalid bytes. Bad bytes are dropped
    // and counted, and any count rejects the input before `out` is touched.
    std::stringstream converted;
    throwWhenBad(converted);
    const std::size_t dropped = convertToUtf8(input.text(), encoding, converted, std::string(1, kDroppedMark));
    if (dropped != 0) {
      BOOST_THROW_EXCEPTION(read_error(invalidCharactersAt(converted.str()))
                            << err_source_encoding(encoding) << err_error_count(static_cast<std::uint32_t>(dropped)));
    }

    UnicodeFilter cleaner("");
    cleaner.filter(converted, out);
    if (cleaner.getErrorCount() != 0) {
      BOOST_THROW_EXCEPTION(read_error("Invalid unicode symbol(s)")
                            << err_error_count(static_cast<std::uint32_t>(cleaner.getErrorCount())));
    }
  } catch (const invalid_conversion_error& e) {
    read_error unsupported("Unsupported text encoding.");
    if (const std::string* source = boost::get_error_info<err_source_encoding>(e)) {
      unsupported << err_source_encoding(*source);
    }
    throw unsupported;
  }
}

void toUtf8Stream(const std::string& fileName, std::ostream& out) {
  std::ifstream in;
  openInput(in, fileName, "");
  try {
    toUtf8Stream(in, out);
  } catch (...) {
    rethrowReadFailure(fileName, "");
  }
}

std::string readUtf8Text(std::istream& in, const std::string& fileName, const std::string& description) {
  try {
    std::string text;
    corvane::StringOutput out(text);
    toUtf8Stream(in, out);
    return text;
  } catch (read_error& e) {
    // What the text holds (an invalid byte, an encoding without a
    // conversion) is told with the file it is in.
    if (boost::get_error_info<err_filename>(e) == nullptr) {
      if (!description.empty()) e << err_file_description(description);
      e << err_filename(fileName);
    }
    throw;
  } catch (...) {
    rethrowReadFailure(fileName, description);
  }
}

std::string readUtf8Text(const std::string& fileName, const std::string& description) {
  std::ifstream in;
  openInput(in, fileName, description);
  return readUtf8Text(in, fileName, description);
}

void readUtf8File(const std::string& fileName, const std::string& description,
                  const std::function<void(std::istream&)>& use) {
  try {
    std::stringstream text;
    throwWhenBad(text);
    toUtf8Stream(fileName, text);
    use(text);
  } catch (io_error& e) {
    e << err_file_description(description) << err_filename(fileName);
    throw;
  } catch (...) {
    rethrowReadFailure(fileName, description);
  }
}

std::size_t convertToUtf8(std::istream& in, const std::string& encoding, std::ostream& out,
                          const std::string& replacement) {
  EncodingConverter converter(encoding, "UTF-8", replacement);
  converter.filter(in, out);
  return static_cast<std::size_t>(converter.getErrorCount());
}
