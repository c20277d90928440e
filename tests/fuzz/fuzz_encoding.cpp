// Encoding detection and the reading of any input as UTF-8. Beyond crashes it
// checks: detection names a known encoding and leaves the stream readable;
// text that reads without error is well-formed UTF-8 with LF line ends, and
// so is the cleaned text that comes with an "Invalid unicode symbol(s)" error;
// a conversion gives the same text and error count wherever its read blocks
// happen to cut the input; reading without seeking hands on the same bytes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "text/EncodedInput.h"
#include "text/Utf8Stream.h"
#include "utils/StreamFunc.h"

namespace {

const std::set<std::string> kDetectable = {"UTF-8",   "UTF-32BE",   "UTF-32LE", "UTF-16BE", "UTF-16LE",
                                           "UTF-7",   "UTF-1",      "UTF-EBCDIC", "SCSU",   "BOCU-1",
                                           "GB-18030", "ASCII",     ""};

// Encodings without shift states, and the bytes of "a" in each: a text made
// of whole characters converts alike alone and in front of anything.
struct Stateless {
  const char* name;
  std::string letter;
};
const Stateless kStateless[] = {
    {"UTF-8", "a"},
    {"UTF-16LE", std::string("a\0", 2)},
    {"UTF-16BE", std::string("\0a", 2)},
    {"UTF-32LE", std::string("a\0\0\0", 4)},
    {"UTF-32BE", std::string("\0\0\0a", 4)},
    {"ISO-8859-1", "a"},
    {"GB18030", "a"},
    {"WINDOWS-1252", "a"},
};

struct Converted {
  std::string text;
  std::size_t errors;
};

Converted convert(const char* from, const std::string& bytes, const std::string& replacement) {
  std::istringstream in(bytes);
  std::ostringstream out;
  const std::size_t errors = convertToUtf8(in, from, out, replacement);
  return {out.str(), errors};
}

void checkDetection(const std::string& bytes, bool skipBOM) {
  std::istringstream in(bytes);
  const std::string name = getEncoding(in, skipBOM);
  FUZZ_CHECK(kDetectable.count(name) == 1, "named " + name + " for " + fuzz::show(bytes, 16));
  FUZZ_CHECK(in.good(), "stream not good after detecting " + name);
  FUZZ_CHECK(static_cast<std::streamoff>(in.tellg()) <= 4, "more than a mark skipped: " + fuzz::show(bytes, 16));
}

// Reading without seeking names the same encoding and hands on exactly the
// bytes after the mark that the seeking detection leaves.
void checkKeptBytes(const std::string& bytes) {
  std::istringstream seeking(bytes);
  const std::string name = getEncoding(seeking, true);
  const std::string rest((std::istreambuf_iterator<char>(seeking)), std::istreambuf_iterator<char>());
  std::istringstream once(bytes);
  corvane::EncodedInput input(once);
  const std::string kept((std::istreambuf_iterator<char>(input.text())), std::istreambuf_iterator<char>());
  FUZZ_CHECK(input.encoding() == name, "named " + input.encoding() + " instead of " + name);
  FUZZ_CHECK(kept == rest, "kept bytes differ for " + fuzz::show(bytes, 16));
}

void checkReading(const std::string& bytes) {
  std::istringstream in(bytes);
  std::ostringstream out;
  try {
    toUtf8Stream(in, out);
  } catch (const read_error& e) {
    // Only the error after cleaning leaves text behind, and that text is
    // clean; the others write nothing.
    const std::string text = out.str();
    FUZZ_CHECK(fuzz::isValidUtf8(text), "after " + std::string(e.what()) + ": " + fuzz::show(text));
    return;
  } catch (const unknown_encoding_error&) {
    FUZZ_CHECK(out.str().empty(), "text written for an unknown encoding");
    return;
  }
  const std::string text = out.str();
  FUZZ_CHECK(fuzz::isValidUtf8(text), "input: " + fuzz::show(bytes) + "\noutput: " + fuzz::show(text));
  FUZZ_CHECK(text.find('\r') == std::string::npos, "input: " + fuzz::show(bytes));
}

// The converter reads blocks of a few kilobytes; a run of whole letters in
// front puts the fuzzer's bytes across a block border at any offset.
void checkBlockBorders(fuzz::Input& input, const std::string& bytes) {
  const Stateless& encoding = kStateless[input.below(sizeof kStateless / sizeof kStateless[0])];
  const std::size_t offset = input.byte() | ((input.byte() & 0x3F) << 8);
  std::string padding;
  while (padding.size() + offset < 8192 + 64) padding += encoding.letter;
  const std::string replacement = input.flag() ? "" : "?";

  const Converted alone = convert(encoding.name, bytes, replacement);
  const Converted front = convert(encoding.name, padding, replacement);
  const Converted joined = convert(encoding.name, padding + bytes, replacement);
  FUZZ_CHECK(front.errors == 0, encoding.name);
  FUZZ_CHECK(joined.text == front.text + alone.text,
             std::string(encoding.name) + " after " + std::to_string(padding.size()) + " bytes: " + fuzz::show(bytes) +
                 "\nalone: " + fuzz::show(alone.text) + "\njoined: " + fuzz::show(joined.text.substr(front.text.size())));
  FUZZ_CHECK(joined.errors == alone.errors, std::string(encoding.name) + ": " + fuzz::show(bytes));
  // From UTF-16 and UTF-32 only well-formed text comes through; from UTF-8
  // iconv passes sequences above U+10FFFF, which the clean-up after it
  // catches (checked in checkReading).
  if (alone.errors == 0 && encoding.letter.size() > 1) FUZZ_CHECK(fuzz::isValidUtf8(alone.text), fuzz::show(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned mode = input.below(4);
  if (mode == 3) {
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::Input settings(data + 1, size - 1);
    // The settings bytes are also part of the text: the converter must not
    // care where they came from.
    checkBlockBorders(settings, rest);
    return 0;
  }
  const std::string bytes = input.rest();
  checkDetection(bytes, mode == 0);
  checkKeptBytes(bytes);
  checkReading(bytes);
  return 0;
}
