// One UTF-8 character to and from its code point, every class of malformed
// input, and code points in other encodings through iconv.
#include <boost/test/unit_test.hpp>

#include <sstream>
#include <string>
#include <vector>

#include <boost/exception/diagnostic_information.hpp>

#include "TextBytes.h"
#include "exceptions/ExceptionBase.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// Preset for output parameters. No table here expects code point 1, so a refused parse that still
// wrote its output shows up, and so does an accepted one that wrote nothing. Zero would not do,
// because U+0000 is itself a tested result.
const unsigned int kUntouched = 1;

struct Utf8Case {
  std::string label;
  std::string text;
};

// Holds two rules for each case: the parser answers false, and it leaves the caller's code point
// as it was. Callers may therefore keep a default in the variable across a failed parse.
void checkRejected(const std::vector<Utf8Case>& cases) {
  for (const Utf8Case& c : cases) {
    BOOST_TEST_CONTEXT(c.label << " " << shown(c.text)) {
      unsigned int codePoint = kUntouched;
      BOOST_TEST(!parseUTF8(c.text, codePoint));
      BOOST_TEST(codePoint == kUntouched);
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(parse_utf8)

BOOST_AUTO_TEST_CASE(one_well_formed_character_gives_its_code_point) {
  // The table sits on the edges where the form changes: 7F/80 from one byte to two, 7FF/800 to
  // three, FFFF/10000 to four, D7FF/E000 around the surrogate gap, and 10FFFF at the top. As an
  // example, C4 85 carries the payload bits 00100 and 000101, so the result is 4 * 64 + 5 = 261 =
  // 0x105.
  const std::vector<std::pair<std::string, unsigned int>> cases = {
      {"a", 97},
      {bytes({0}), 0},
      {bytes({0x7F}), 0x7F},
      {bytes({0xC2, 0x80}), 0x80},
      {bytes({0xC4, 0x85}), 0x0105},
      {bytes({0xDF, 0xBF}), 0x7FF},
      {bytes({0xE0, 0xA0, 0x80}), 0x800},
      {SENTENCE_MARK, 0x23CE},
      {bytes({0xED, 0x9F, 0xBF}), 0xD7FF},
      {bytes({0xEE, 0x80, 0x80}), 0xE000},
      {bytes({0xEF, 0xBF, 0xBF}), 0xFFFF},
      {bytes({0xF0, 0x90, 0x80, 0x80}), 0x10000},
      {bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0x10FFFF},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT(shown(c.first)) {
      unsigned int codePoint = kUntouched;
      BOOST_TEST(parseUTF8(c.first, codePoint));
      BOOST_TEST(codePoint == c.second);
    }
  }
}

BOOST_AUTO_TEST_CASE(wrong_lengths_are_rejected) {
  // The parser takes the whole string as exactly one character, so a valid character with anything
  // before or after it is refused, and so is the empty string. F8 88 80 80 80 follows the bit
  // pattern of a five-byte form (it would give 0x200000), which UTF-8 does not allow.
  checkRejected({{"empty", ""},
                 {"two ASCII", "aa"},
                 {"space first", " a"},
                 {"ASCII then continuation", bytes({'a', 0x80})},
                 {"two characters", bytes({0xC4, 0x85, 'a'})},
                 {"five bytes", "abcde"},
                 {"five-byte form", bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
                 {"extra continuation", bytes({0xC4, 0x85, 0x80})}});
}

BOOST_AUTO_TEST_CASE(bad_lead_and_continuation_bytes_are_rejected) {
  // Bytes 80 to BF may only continue a character, and F8 to FF may not occur at all. The F8 and FE
  // cases are filled up to four bytes, the longest legal length, so that their length alone does
  // not get them refused. The last three cases have a good lead byte and break the 10xxxxxx
  // pattern in a later byte.
  checkRejected({{"lone continuation", bytes({0x80})},
                 {"lone continuation BF", bytes({0xBF})},
                 {"two continuations", bytes({0x80, 0x80})},
                 {"lead F8", bytes({0xF8, 0x80, 0x80, 0x80})},
                 {"lead FF", bytes({0xFF})},
                 {"lead FE", bytes({0xFE, 0x80, 0x80, 0x80})},
                 {"ASCII as continuation", bytes({0xC4, 'a'})},
                 {"lead as continuation", bytes({0xE2, 0xC4, 0x85})},
                 {"FF as continuation", bytes({0xE2, 0x8F, 0xFF})}});
}

BOOST_AUTO_TEST_CASE(truncated_sequences_are_rejected) {
  // Every byte present is legal here (E2 8F begins the sentence mark E2 8F 8E), so the missing
  // bytes are the only ground for refusal. A decoder that relied on the length the lead byte
  // announces, without checking the string's size, would read beyond the text.
  checkRejected({{"two-byte lead alone", bytes({0xC4})},
                 {"three-byte lead alone", bytes({0xE2})},
                 {"three-byte, one continuation", bytes({0xE2, 0x8F})},
                 {"four-byte lead alone", bytes({0xF0})},
                 {"four-byte, two continuations", bytes({0xF0, 0x9F, 0x98})}});
}

BOOST_AUTO_TEST_CASE(overlong_forms_are_rejected) {
  // The payload bits give a valid code point, but a shorter form exists for it: C1 BF is 1 * 64 +
  // 63 = 0x7F, which fits one byte. The three- and four-byte cases come down to the second byte,
  // which must be at least A0 after E0 and at least 90 after F0.
  checkRejected({{"NUL in two", bytes({0xC0, 0x80})},
                 {"7F in two", bytes({0xC1, 0xBF})},
                 {"NUL in three", bytes({0xE0, 0x80, 0x80})},
                 {"7FF in three", bytes({0xE0, 0x9F, 0xBF})},
                 {"NUL in four", bytes({0xF0, 0x80, 0x80, 0x80})},
                 {"FFFF in four", bytes({0xF0, 0x8F, 0xBF, 0xBF})}});
}

BOOST_AUTO_TEST_CASE(surrogates_are_rejected) {
  // These are the first and last values of the high and of the low surrogates. ED A0 80 gives
  // 0xD000 + 0x20 * 64 = 0xD800, so after ED the second byte may go no higher than 9F.
  checkRejected({{"D800", bytes({0xED, 0xA0, 0x80})},
                 {"DBFF", bytes({0xED, 0xAF, 0xBF})},
                 {"DC00", bytes({0xED, 0xB0, 0x80})},
                 {"DFFF", bytes({0xED, 0xBF, 0xBF})}});
}

BOOST_AUTO_TEST_CASE(code_points_above_10FFFF_are_rejected) {
  // F4 is the one lead byte that is valid only in part: F4 8F BF BF is 10FFFF, and raising the
  // second byte to 90 gives 110000. F5 and above start at 0x140000, so no continuation bytes can
  // make them valid.
  checkRejected({{"110000", bytes({0xF4, 0x90, 0x80, 0x80})},
                 {"13FFFF", bytes({0xF4, 0xBF, 0xBF, 0xBF})},
                 {"lead F5", bytes({0xF5, 0x80, 0x80, 0x80})},
                 {"1FFFFF", bytes({0xF7, 0xBF, 0xBF, 0xBF})}});
}

// The suite has one UTF-8 decoder; the character parser and the encoding
// guess for unmarked text both go through it. Every two-byte sequence and
// the three- and four-byte sequences of the lead bytes with narrowed second
// bytes (and their neighbours) are checked against the independent encoder:
// a sequence decodes exactly when encoding its code point gives it back, and
// text made of it is guessed to be UTF-8 exactly then.
BOOST_AUTO_TEST_CASE(the_decoder_agrees_with_the_encoder_and_the_encoding_guess) {
  std::vector<std::string> sequences;
  // All pairs of non-zero bytes, 255 * 255 of them, including pairs of ASCII letters, which are
  // two characters and must be refused. The casts are needed because a braced list does not allow
  // an int variable to narrow to char.
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) sequences.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  // Second bytes run from 70 to CF, sixteen values beyond either end of the continuation range 80
  // to BF, and the third bytes lie on and just outside those ends. Each combination is tried as
  // three bytes, with a good fourth byte and with a bad one, so three-byte leads also meet surplus
  // bytes and four-byte leads meet truncation.
  for (int lead : {0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5}) {
    for (int b = 0x70; b < 0xD0; ++b) {
      for (int c : {0x7F, 0x80, 0xA5, 0xBF, 0xC0}) {
        sequences.push_back({static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c)});
        sequences.push_back({static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c), '\x80'});
        sequences.push_back({static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c), 'x'});
      }
    }
  }
  int disagreements = 0;
  for (const std::string& sequence : sequences) {
    unsigned int codePoint = 0;
    const bool decoded = parseUTF8(sequence, codePoint);
    std::string encoded;
    // The operands depend on their order: codePoint means something only once decoding has
    // succeeded, and encoded only once encoding has.
    const bool roundTrip = decoded && unicodeToUTF8(codePoint, encoded) && encoded == sequence;
    // The guess looks at eight bytes: pad with ASCII. It judges the whole
    // text, so only a sequence as long as its lead byte announces (110xxxxx:
    // two bytes, 1110xxxx: three, 11110xxx: four) makes it one character.
    const unsigned char lead = static_cast<unsigned char>(sequence[0]);
    // ASCII and continuation bytes give 0, which equals no sequence's size, so the guess is not
    // asked about them. F8 to FF fall through to 3, but here they lead only two-byte sequences, so
    // they are not asked about either.
    const std::size_t announced = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    bool guessAgrees = true;
    if (announced == sequence.size()) {
      // A two-byte sequence gets six letters, a four-byte one four. No sequence is longer than
      // four bytes, so the subtraction cannot wrap round.
      std::istringstream text(sequence + std::string(8 - sequence.size(), 'a'));
      guessAgrees = (getEncoding(text, false) == "UTF-8") == decoded;
    }
    // Because roundTrip includes decoded, the first half can only fire on a sequence that was
    // accepted but does not encode back to itself. A valid character wrongly refused is caught by
    // the loop over code points below.
    if (decoded != roundTrip || !guessAgrees) {
      // All disagreements are counted but only the first five are printed, so a broken decoder
      // does not flood the log. The single check at the end judges the total of both loops.
      if (++disagreements <= 5) BOOST_TEST_MESSAGE("disagreement on " << shown(sequence));
    }
  }
  // And the other way: the encoding of every valid code point decodes.
  for (unsigned int codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    std::string encoded;
    unsigned int decoded = 0;
    // Surrogates lie inside the loop's range; the encoder refuses them, and the short circuit then
    // passes over them.
    if (unicodeToUTF8(codePoint, encoded) && (!parseUTF8(encoded, decoded) || decoded != codePoint)) {
      if (++disagreements <= 5) BOOST_TEST_MESSAGE("code point " << codePoint << " does not decode");
    }
  }
  BOOST_TEST(disagreements == 0);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(unicode_to_utf8)

BOOST_AUTO_TEST_CASE(valid_code_points_round_trip) {
  const std::vector<std::pair<unsigned int, std::string>> cases = {
      {0, bytes({0})},
      {127, bytes({0x7F})},
      {128, bytes({0xC2, 0x80})},
      {2047, bytes({0xDF, 0xBF})},
      {2048, bytes({0xE0, 0xA0, 0x80})},
      {0x23CE, SENTENCE_MARK},
      {0xD7FF, bytes({0xED, 0x9F, 0xBF})},
      {0xE000, bytes({0xEE, 0x80, 0x80})},
      {0xFFFF, bytes({0xEF, 0xBF, 0xBF})},
      {0x10000, bytes({0xF0, 0x90, 0x80, 0x80})},
      {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF})},
  };
  for (const auto& c : cases) {
    BOOST_TEST_CONTEXT("U+" << std::hex << c.first) {
      std::string out = "old content";
      BOOST_TEST(unicodeToUTF8(c.first, out));
      BOOST_TEST(shown(out) == shown(c.second));  // replaced, not appended
      // The one-argument form must give the same bytes as the form with an output parameter.
      BOOST_TEST(shown(unicodeToUTF8(c.first)) == shown(c.second));
      unsigned int back = kUntouched;
      BOOST_TEST(parseUTF8(out, back));
      BOOST_TEST(back == c.first);
    }
  }
}

BOOST_AUTO_TEST_CASE(invalid_code_points_leave_the_output_alone) {
  // The ends of the surrogate range, the first value past the top, and the largest 32-bit value.
  // The one-argument form reports failure as an empty string, which stays distinct from U+0000,
  // since that encodes to one zero byte.
  for (unsigned int codePoint : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
    BOOST_TEST_CONTEXT("U+" << std::hex << codePoint) {
      std::string out = "kept";
      BOOST_TEST(!unicodeToUTF8(codePoint, out));
      BOOST_TEST(out == "kept");
      BOOST_TEST(unicodeToUTF8(codePoint).empty());
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(unicode_to_string)

BOOST_AUTO_TEST_CASE(code_points_in_named_encodings) {
  struct Case {
    unsigned int codePoint;
    std::string encoding;
    std::string expected;
  };
  // The expected bytes hold no byte-order mark, since the encoding names already fix the byte
  // order. Beyond FFFF, UTF-16 needs a surrogate pair: 0x1D11E - 0x10000 = 0xD11E, whose upper ten
  // bits 0x34 give D834 and whose lower ten bits 0x11E give DD1E.
  const std::vector<Case> cases = {
      {45, "UTF-8", "-"},
      {0xFF24, "UTF-8", bytes({0xEF, 0xBC, 0xA4})},
      {0, "UTF-8", bytes({0})},
      {0x6C34, "UTF-16LE", bytes({0x34, 0x6C})},
      {0x6C34, "UTF-16BE", bytes({0x6C, 0x34})},
      {0x6C34, "UTF-32LE", bytes({0x34, 0x6C, 0, 0})},
      {0x6C34, "UTF-32BE", bytes({0, 0, 0x6C, 0x34})},
      {0x1D11E, "UTF-16BE", bytes({0xD8, 0x34, 0xDD, 0x1E})},
      {0x1D11E, "UTF-16LE", bytes({0x34, 0xD8, 0x1E, 0xDD})},
      {0xE9, "ISO-8859-1", bytes({0xE9})},
      {0x3F, "ASCII", "?"},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT("U+" << std::hex << c.codePoint << " in " << c.encoding) {
      BOOST_TEST(shown(unicodeToString(c.codePoint, c.encoding)) == shown(c.expected));
    }
  }
  unsigned int back = 0;
  BOOST_TEST(parseUTF8(unicodeToString(0xFF24, "UTF-8"), back));
  BOOST_TEST(back == 0xFF24u);
}

BOOST_AUTO_TEST_CASE(an_invalid_code_point_is_an_invalid_argument) {
  for (unsigned int codePoint : {0xD800u, 0xDFFFu, 0x110000u}) {
    BOOST_TEST_CONTEXT("U+" << std::hex << codePoint) {
      // The handler for invalid_conversion_error has to come first: that type is also caught as
      // invalid_argument_error, so in the other order a conversion error would pass for the plain
      // one. BOOST_FAIL leaves by an exception of Boost.Test's own, which neither handler takes.
      try {
        unicodeToString(codePoint, "UTF-8");
        BOOST_FAIL("nothing thrown");
      } catch (const invalid_conversion_error&) {
        BOOST_FAIL("not a conversion error");
      } catch (const invalid_argument_error& e) {
        BOOST_TEST(std::string(e.what()) == "The number is not a valid Unicode value.");
        // get_error_info gives a pointer to the attached value, or null when nothing of that kind
        // was attached. The bad number is attached and the encoding is not, since the encoding is
        // not at fault.
        BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == codePoint);
        BOOST_TEST(boost::get_error_info<err_target_encoding>(e) == nullptr);
        // The diagnostic text includes the place of the throw, so the exception has to be thrown
        // in a way that records file and function.
        const std::string diagnostic = boost::diagnostic_information(e);
        BOOST_TEST(diagnostic.find("StringFunc.cpp") != std::string::npos);
        BOOST_TEST(diagnostic.find("unicodeToString") != std::string::npos);
      }
    }
  }
  try {
    unicodeToString(0xD800, "UTF-8");
  } catch (const invalid_argument_error& e) {
    BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == 55296u);
  }
}

BOOST_AUTO_TEST_CASE(an_unknown_encoding_is_a_conversion_error) {
  // The character itself is valid, so the error carries the encoding's name and no code point.
  // "UTF-8x" shows that a known name with something after it is not accepted.
  for (const char* encoding : {"ABC", "UTF-8x", "NO-SUCH-CHARSET"}) {
    BOOST_TEST_CONTEXT(shown(encoding)) {
      try {
        unicodeToString(0x6C34, encoding);
        BOOST_FAIL("nothing thrown");
      } catch (const invalid_conversion_error& e) {
        BOOST_TEST(std::string(e.what()) == "Invalid conversion");
        BOOST_TEST(*boost::get_error_info<err_target_encoding>(e) == encoding);
        BOOST_TEST(boost::get_error_info<err_unicode_value>(e) == nullptr);
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(a_character_the_encoding_lacks_is_a_conversion_error) {
  struct Case {
    unsigned int codePoint;
    std::string encoding;
  };
  // Each code point is valid Unicode but lies outside the target set, as E9 lies above ASCII's 7F.
  // The conversion throws instead of putting in a substitute, and it attaches both the encoding
  // and the code point, which tells this failure from an unknown encoding.
  for (const Case& c : std::vector<Case>{{0x6C34, "ISO-8859-1"}, {0xE9, "ASCII"}, {0x20AC, "ISO-8859-1"}}) {
    BOOST_TEST_CONTEXT("U+" << std::hex << c.codePoint << " in " << c.encoding) {
      try {
        unicodeToString(c.codePoint, c.encoding);
        BOOST_FAIL("nothing thrown");
      } catch (const invalid_conversion_error& e) {
        BOOST_TEST(std::string(e.what()) == "Invalid conversion");
        BOOST_TEST(*boost::get_error_info<err_target_encoding>(e) == c.encoding);
        BOOST_TEST(*boost::get_error_info<err_unicode_value>(e) == c.codePoint);
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(an_invalid_argument_handler_catches_both) {
  // Callers that do not care which of the two went wrong can rely on one handler, so
  // invalid_conversion_error must stay derived from invalid_argument_error.
  BOOST_CHECK_THROW(unicodeToString(0x110000, "UTF-8"), invalid_argument_error);
  BOOST_CHECK_THROW(unicodeToString(0x41, "ABC"), invalid_argument_error);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(sentence_mark)

BOOST_AUTO_TEST_CASE(is_the_three_bytes_of_U23CE) {
  // E2 8F 8E decodes as 2 * 4096 + 15 * 64 + 14 = 0x23CE.
  BOOST_TEST(shown(SENTENCE_MARK) == shown(bytes({0xE2, 0x8F, 0x8E})));
  BOOST_TEST(SENTENCE_MARK == unicodeToUTF8(0x23CEu));
}

BOOST_AUTO_TEST_SUITE_END()
