/*
 * Checks an encoding converter for its exact output bytes, its error count and the exceptions its
 * constructor throws. Bad input does not stop a conversion: it is replaced and counted. Unknown
 * encoding names and an impossible replacement are refused at construction. The replacement comes
 * either as a code point, which is encoded for the target, or as bytes, which are written as
 * given. Table rows run through checkConversion, while cases about counts, stream position or
 * errors use converters of their own.
 */
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>

#include "SieveFixtures.h"
#include "exceptions/ExceptionBase.h"
#include "streamfilters/EncodingConverter.h"
#include "streamfilters/ErrorPrinters.h"

using sieve::bytes;
using sieve::hex;

namespace {

// The unsigned type picks the constructor that takes a code point; in UTF-16LE output the
// replacement appears as the bytes 45 00.
const unsigned int kReplacement = 0x45;  // "E", encoded in the target encoding

struct ConversionCase {
  const char* name;
  const char* from;
  const char* to;
  std::string input;
  std::string expected;
  int errors;
};

// Each row gets a new converter, because the error count adds up over calls and would otherwise
// include earlier rows.
void checkConversion(const ConversionCase& c) {
  BOOST_TEST_CONTEXT(c.name) {
    EncodingConverter converter(c.from, c.to, kReplacement);
    std::string output = converter.filterStr(c.input);
    BOOST_TEST(hex(output) == hex(c.expected));
    BOOST_TEST(converter.getErrorCount() == c.errors);
  }
}

// Text long enough to cross several of the converter's blocks, with its
// characters cut by every kind of block border.
std::string longMixedText(std::size_t units) {
  std::string text;
  // Characters of one, two, three and four bytes, so a block border can fall after the first,
  // second or third byte of one.
  const std::string pieces[] = {"a", "\xC2\xAC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", " "};
  // The i / 3 term shifts the order at every third step, so the pattern repeats after 15 units
  // instead of 5.
  for (std::size_t i = 0; i < units; ++i) text += pieces[(i * 7 + i / 3) % 5];
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(encoding_converter_converts)

BOOST_AUTO_TEST_CASE(between_unicode_forms) {
  // U+0105 is 05 01 in UTF-16LE, 01 05 in UTF-16BE and C4 85 in UTF-8. The surrogate pair D834
  // DD1E must join into one character, U+1D11E, which takes four bytes in UTF-8.
  const ConversionCase cases[] = {
      {"UTF-16LE to UTF-8", "UTF-16LE", "UTF-8", bytes({0x61, 0x00, 0x20, 0x00, 0x05, 0x01}),
       bytes({0x61, 0x20, 0xC4, 0x85}), 0},
      {"UTF-8 to UTF-16LE, no mark", "UTF-8", "UTF-16LE", "a \xC4\x85",
       bytes({0x61, 0x00, 0x20, 0x00, 0x05, 0x01}), 0},
      {"UTF-16BE to UTF-8", "UTF-16BE", "UTF-8", bytes({0x00, 0x61, 0x00, 0x20, 0x01, 0x05}), "a \xC4\x85", 0},
      {"UTF-32LE to UTF-8", "UTF-32LE", "UTF-8",
       bytes({0x61, 0, 0, 0, 0x20, 0, 0, 0, 0x05, 0x01, 0, 0}), "a \xC4\x85", 0},
      {"UTF-32BE to UTF-8", "UTF-32BE", "UTF-8",
       bytes({0, 0, 0, 0x61, 0, 0, 0, 0x20, 0, 0, 0x01, 0x05}), "a \xC4\x85", 0},
      {"UTF-16LE surrogate pair", "UTF-16LE", "UTF-8", bytes({0x34, 0xD8, 0x1E, 0xDD}), "\xF0\x9D\x84\x9E", 0},
      {"UTF-8 to itself", "UTF-8", "UTF-8", "a \xC4\x85", "a \xC4\x85", 0},
      {"empty input", "UTF-16LE", "UTF-8", "", "", 0},
  };
  for (const auto& c : cases) checkConversion(c);
}

BOOST_AUTO_TEST_CASE(across_block_borders) {
  // 1024 two-byte characters after one space: every small block border cuts one.
  std::string notSigns = " ";
  for (int i = 0; i < 1024; ++i) notSigns += "\xC2\xAC";
  // 1 + 1024 * 2 = 2049. The leading space starts each sign at an odd offset, so a border at an
  // even offset from 2 to 2048 falls inside one.
  BOOST_REQUIRE(notSigns.size() == 2049u);
  checkConversion({"2049 bytes UTF-8 to UTF-8", "UTF-8", "UTF-8", notSigns, notSigns, 0});

  // Several large blocks, every border inside some character.
  for (std::size_t shift = 0; shift < 4; ++shift) {
    // Four shifts, as the longest character has four bytes: each moves the text by one more byte
    // against the block borders.
    std::string text = std::string(shift, 'x') + longMixedText(150000);
    checkConversion({"long mixed text", "UTF-8", "UTF-8", text, text, 0});
  }

  // The same text in UTF-16LE and back.
  std::string text = longMixedText(100000);
  EncodingConverter toUtf16("UTF-8", "UTF-16LE", kReplacement);
  std::string utf16 = toUtf16.filterStr(text);
  EncodingConverter back("UTF-16LE", "UTF-8", kReplacement);
  // The inner parentheses make this a plain bool, so a failure does not print both long strings.
  BOOST_TEST((back.filterStr(utf16) == text));
  BOOST_TEST(toUtf16.getErrorCount() + back.getErrorCount() == 0);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(encoding_converter_replaces_and_counts)

BOOST_AUTO_TEST_CASE(bad_input) {
  // The skip after an error is as wide as the source's unit: one byte for UTF-8 and ASCII, two for
  // UTF-16 and UCS-2, four for UTF-32. U+0105 has no ASCII form and its two UTF-8 bytes are
  // skipped one by one, hence two "E" and two errors. An incomplete unit at the end counts once.
  // The byte order mark FF FE sets the order and is not passed on.
  const ConversionCase cases[] = {
      // A broken three-byte sequence costs two replacements, a stray
      // continuation byte one.
      {"broken UTF-8", "UTF-8", "UTF-16LE", bytes({0x20, 0xE4, 0x85, 0x20, 0xC4, 0x85, 0x85, 0x20}),
       bytes({0x20, 0, 0x45, 0, 0x45, 0, 0x20, 0, 0x05, 0x01, 0x45, 0, 0x20, 0}), 3},
      {"sequence cut by the end", "UTF-8", "UTF-16LE", bytes({0x20, 0xE4, 0x85}),
       bytes({0x20, 0, 0x45, 0, 0x45, 0}), 2},
      {"character without a form in the target", "UTF-8", "ASCII", "a\xC4\x85z", "aEEz", 2},
      // Two-byte units: only the bad unit is replaced, the text after it
      // stays in step.
      {"UTF-16LE lone low surrogate", "UTF-16LE", "UTF-8",
       bytes({0x61, 0x00, 0x00, 0xDC, 0x62, 0x00, 0x20, 0x00, 0x63, 0x00}), "aEb c", 1},
      {"UTF-16LE lone high surrogate", "UTF-16LE", "UTF-8",
       bytes({0x61, 0x00, 0x00, 0xD8, 0x62, 0x00, 0x63, 0x00}), "aEbc", 1},
      {"UTF-16BE lone low surrogate", "UTF-16BE", "UTF-8",
       bytes({0x00, 0x61, 0xDC, 0x00, 0x00, 0x62}), "aEb", 1},
      {"UTF-16LE high surrogate cut by the end", "UTF-16LE", "UTF-8", bytes({0x61, 0x00, 0x00, 0xD8}), "aE", 1},
      {"UTF-16LE odd last byte", "UTF-16LE", "UTF-8", bytes({0x61, 0x00, 0x62}), "aE", 1},
      {"UTF-16 with its mark, lone surrogate", "UTF-16", "UTF-8",
       bytes({0xFF, 0xFE, 0x61, 0x00, 0x00, 0xDC, 0x62, 0x00}), "aEb", 1},
      {"UCS-2LE surrogate", "UCS-2LE", "UTF-8", bytes({0x61, 0x00, 0x00, 0xDC, 0x62, 0x00}), "aEb", 1},
      {"UTF-32BE surrogate value", "UTF-32BE", "UTF-8", bytes({0, 0, 0xD8, 0x00, 0, 0, 0, 0x62}), "Eb", 1},
      // One-byte sources keep skipping byte by byte.
      {"ASCII source with high bytes", "ASCII", "UTF-8", "a\xC4\x85z", "aEEz", 2},
      {"UTF-32LE value beyond Unicode", "UTF-32LE", "UTF-8",
       bytes({0x61, 0, 0, 0, 0x00, 0x00, 0x11, 0x00, 0x62, 0, 0, 0}), "aEb", 1},
  };
  for (const auto& c : cases) checkConversion(c);
}

BOOST_AUTO_TEST_CASE(replacement_given_as_bytes_is_written_unchanged) {
  // Replacement bytes are not converted, so the caller must give them in the target encoding, here
  // "E" as 45 00.
  EncodingConverter converter("UTF-8", "UTF-16LE", std::string(bytes({0x45, 0x00})));
  BOOST_TEST(hex(converter.filterStr(bytes({0x20, 0xE4, 0x85}))) == hex(bytes({0x20, 0, 0x45, 0, 0x45, 0})));
  BOOST_TEST(converter.getErrorCount() == 2);

  // An empty replacement removes the bad bytes from the output, but they are still counted.
  EncodingConverter dropping("UTF-8", "UTF-8", std::string());
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  BOOST_TEST(dropping.filterStr("a\xFF" "b\x80") == "ab");
  BOOST_TEST(dropping.getErrorCount() == 2);
}

BOOST_AUTO_TEST_CASE(bad_bytes_near_block_borders) {
  // Invalid bytes at and around block borders are each replaced once.
  std::string text(200000, 'a');
  std::string expected = text;
  // 8191 and 8192 lie on the two sides of a multiple of 8 KiB, as do 16383 and 16384; 199999 is
  // the last byte of the text.
  const std::size_t positions[] = {79, 80, 81, 8191, 8192, 16383, 16384, 65536, 131071, 199999};
  for (std::size_t p : positions) {
    text[p] = '\xFF';
    // One bad byte becomes one "#", so the offsets in both strings stay equal.
    expected[p] = '#';
  }
  EncodingConverter converter("UTF-8", "UTF-8", "#");
  BOOST_TEST((converter.filterStr(text) == expected));
  BOOST_TEST(converter.getErrorCount() == 10);
}

BOOST_AUTO_TEST_CASE(count_grows_until_reset) {
  EncodingConverter converter("UTF-8", "UTF-8", kReplacement);
  converter.filterStr("a\xFF");
  converter.filterStr("\xFF" "b");
  // One error from each call makes 2. A new call does not start the count again, so a caller who
  // wants the errors of one text must reset it first.
  BOOST_TEST(converter.getErrorCount() == 2);
  converter.filterStr("");
  BOOST_TEST(converter.getErrorCount() == 2);
  converter.resetErrorCount();
  BOOST_TEST(converter.getErrorCount() == 0);
}

BOOST_AUTO_TEST_CASE(reads_from_the_current_position) {
  std::stringstream in("skip" "\xC4\x85");
  // Skips the four bytes of "skip"; only C4 85 is left to convert, which gives 01 05.
  in.seekg(4);
  std::stringstream out;
  EncodingConverter converter("UTF-8", "UTF-16BE", kReplacement);
  converter.filter(in, out);
  BOOST_TEST(hex(out.str()) == hex(bytes({0x01, 0x05})));
  // The converter reads to the end of the source and leaves its end-of-file state set.
  BOOST_TEST(in.eof());
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(encoding_converter_rejects)

BOOST_AUTO_TEST_CASE(unknown_encodings) {
  try {
    EncodingConverter converter("ABC", "UTF-8", kReplacement);
    // BOOST_FAIL throws a type of its own that the handler below does not catch, so a constructor
    // that accepts the name fails the test.
    BOOST_FAIL("no error for an unknown source encoding");
  } catch (const invalid_conversion_error& e) {
    std::ostringstream printed;
    printed << e;
    BOOST_TEST(printed.str() == "The conversion is invalid or not supported: 'ABC' -> 'UTF-8'.");
    // The text of what() is fixed and holds no encoding names; those come from printing the error
    // or from its attached information.
    BOOST_TEST(std::string(e.what()) == "Invalid conversion");
  }

  // With a code point the replacement is built first, so an unknown target
  // is reported with the target alone.
  try {
    EncodingConverter converter("UTF-8", "ABC", kReplacement);
    BOOST_FAIL("no error for an unknown target encoding");
  } catch (const invalid_conversion_error& e) {
    BOOST_TEST(boost::get_error_info<err_source_encoding>(e) == nullptr);
    // REQUIRE ends the test here if the information is absent, before the next line dereferences
    // the pointer.
    BOOST_REQUIRE(boost::get_error_info<err_target_encoding>(e) != nullptr);
    BOOST_TEST(*boost::get_error_info<err_target_encoding>(e) == "ABC");
  }

  // With replacement bytes, both names are attached.
  try {
    EncodingConverter converter("UTF-8", "ABC", std::string("?"));
    BOOST_FAIL("no error for an unknown target encoding");
  } catch (const invalid_conversion_error& e) {
    std::ostringstream printed;
    printed << e;
    BOOST_TEST(printed.str() == "The conversion is invalid or not supported: 'UTF-8' -> 'ABC'.");
  }
}

BOOST_AUTO_TEST_CASE(replacement_that_is_no_code_point) {
  try {
    // D800 is a surrogate, which stands for no character alone, so it cannot be encoded as a
    // replacement.
    EncodingConverter converter("UTF-8", "UTF-16LE", 0xD800u);
    BOOST_FAIL("no error for a surrogate as replacement");
  } catch (const invalid_conversion_error&) {
    // This handler comes first, so a conversion error ends up here even if the handler below could
    // also take it.
    BOOST_FAIL("a bad code point is an argument error, not a conversion error");
  } catch (const invalid_argument_error& e) {
    // The error carries the refused value, so a caller can report which code point was wrong.
    BOOST_REQUIRE(boost::get_error_info<err_unicode_value>(e) != nullptr);
    BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == 0xD800u);
  }
}

BOOST_AUTO_TEST_SUITE_END()
