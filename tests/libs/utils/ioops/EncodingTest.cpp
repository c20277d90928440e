/*
 * Feeds small byte sequences to getEncoding, readBOM and writeBOM and checks three things: the
 * answer, the stream state and the bytes still unread. Most detection cases are table rows that
 * pass through checkEncoding, which runs each row twice, once keeping the byte-order mark and once
 * skipping it. The input must be left whole apart from a skipped mark, so detection has to rewind
 * what it looked at. Separate cases cover file streams, streams that getEncoding refuses, and the
 * conditions under which a mark is written.
 */
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/test/unit_test.hpp>

#include "ScratchFolder.h"
#include "platform/TextOutputFile.h"
#include "utils/StreamFunc.h"

namespace {

// Takes ints so that values above 0x7F can be listed in braces without a narrowing error.
// Appending byte by byte also keeps zeros, where a string made from a plain character pointer
// would end at the first one.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The letters of an ASCII text as code units of the given width and order.
std::string units(const std::string& ascii, int width, bool bigEndian) {
  std::string s;
  for (char c : ascii) {
    std::string unit(static_cast<std::size_t>(width), '\0');
    // An ASCII value fits in the low byte of its unit and the other bytes stay zero: at width 4,
    // 'a' becomes 61 00 00 00 in little-endian order and 00 00 00 61 in big-endian order.
    unit[bigEndian ? unit.size() - 1 : 0] = c;
    s += unit;
  }
  return s;
}

// Reads the stream's buffer directly from the current position, so blanks, line ends and zero
// bytes are all returned and formatted extraction skips nothing.
std::string rest(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Eleven letters make 11, 22 or 44 bytes at widths 1, 2 and 4, so at each width the input runs
// past the eight bytes that detection judges.
const std::string kLetters = "abcdefghijk";
const std::string kUtf8Mark = bytes({0xEF, 0xBB, 0xBF});
const std::string kUtf16LeMark = bytes({0xFF, 0xFE});
const std::string kUtf16BeMark = bytes({0xFE, 0xFF});
// Begins with the same two bytes as kUtf16LeMark, so FF FE alone does not settle the encoding: the
// two bytes after it have to be looked at first.
const std::string kUtf32LeMark = bytes({0xFF, 0xFE, 0x00, 0x00});
const std::string kUtf32BeMark = bytes({0x00, 0x00, 0xFE, 0xFF});

// One input with its expected result. The name appears only in the context of a failed check.
struct EncodingCase {
  const char* name;
  std::string input;
  // Empty when no encoding is expected to be named.
  std::string encoding;
  // Must not exceed input.size(), because substr throws for a start past the end. A start equal to
  // the size is allowed and gives the empty rest of the rows with a mark alone.
  std::size_t skipped;  // bytes that skipBOM = true leaves behind
};

void checkEncoding(const EncodingCase& c) {
  BOOST_TEST_CONTEXT(c.name) {
    for (bool skip : {false, true}) {
      BOOST_TEST_CONTEXT("skipBOM " << skip) {
        // A new stream for each pass, since getEncoding accepts only a stream at its beginning and
        // the pass before has read its own to the end.
        std::istringstream in(c.input);
        BOOST_TEST(getEncoding(in, skip) == c.encoding);
        // Looking ahead in a short input can hit the end and set eofbit, so this demands that such
        // state is cleared before the stream is handed back.
        BOOST_TEST(in.good());
        // For the UTF-8 mark followed by kLetters, 14 bytes, the pass without skipping must leave
        // all 14 and the skipping pass the last 11.
        BOOST_TEST(rest(in) == c.input.substr(skip ? c.skipped : 0));
      }
    }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(encoding_detection)

BOOST_AUTO_TEST_CASE(byte_order_marks_name_the_encoding_and_can_be_skipped) {
  // The UTF-7 rows expect nothing to be skipped even when asked, since the fourth byte of that
  // mark also carries bits of the next character. BOCU-1 has an optional FF: it is skipped when
  // present, making 4 bytes, and otherwise only 3 go.
  const std::vector<EncodingCase> cases = {
      {"UTF-8 mark alone", kUtf8Mark, "UTF-8", 3},
      {"UTF-16LE mark alone", kUtf16LeMark, "UTF-16LE", 2},
      {"UTF-16BE mark alone", kUtf16BeMark, "UTF-16BE", 2},
      {"UTF-32LE mark alone", kUtf32LeMark, "UTF-32LE", 4},
      {"UTF-32BE mark alone", kUtf32BeMark, "UTF-32BE", 4},
      {"UTF-8 text", kUtf8Mark + kLetters, "UTF-8", 3},
      {"UTF-16LE text", kUtf16LeMark + units(kLetters, 2, false), "UTF-16LE", 2},
      {"UTF-16BE text", kUtf16BeMark + units(kLetters, 2, true), "UTF-16BE", 2},
      {"UTF-32LE text", kUtf32LeMark + units(kLetters, 4, false), "UTF-32LE", 4},
      {"UTF-32BE text", kUtf32BeMark + units(kLetters, 4, true), "UTF-32BE", 4},
      {"UTF-7 mark 38", bytes({0x2B, 0x2F, 0x76, 0x38, 0x41}), "UTF-7", 0},
      {"UTF-7 mark 39", bytes({0x2B, 0x2F, 0x76, 0x39}), "UTF-7", 0},
      {"UTF-7 mark 2B", bytes({0x2B, 0x2F, 0x76, 0x2B, 0x41}), "UTF-7", 0},
      {"UTF-7 mark 2F", bytes({0x2B, 0x2F, 0x76, 0x2F, 0x41}), "UTF-7", 0},
      {"+/v without its fourth byte is ASCII text", "+/vA", "UTF-8", 0},
      {"UTF-1", bytes({0xF7, 0x64, 0x4C, 0x41}), "UTF-1", 3},
      {"UTF-EBCDIC", bytes({0xDD, 0x73, 0x66, 0x73, 0x41}), "UTF-EBCDIC", 4},
      {"SCSU", bytes({0x0E, 0xFE, 0xFF, 0x41}), "SCSU", 3},
      {"BOCU-1 with FF", bytes({0xFB, 0xEE, 0x28, 0xFF, 0x41}), "BOCU-1", 4},
      {"BOCU-1 without FF", bytes({0xFB, 0xEE, 0x28, 0x41}), "BOCU-1", 3},
      {"BOCU-1 mark alone", bytes({0xFB, 0xEE, 0x28}), "BOCU-1", 3},
      {"GB-18030", bytes({0x84, 0x31, 0x95, 0x33, 0x41}), "GB-18030", 4},
      {"FF FE 00 00 is UTF-32LE, not UTF-16LE", kUtf32LeMark + bytes({0x41, 0, 0, 0}), "UTF-32LE", 4},
      {"FF FE then text is UTF-16LE", kUtf16LeMark + bytes({0x41, 0}), "UTF-16LE", 2},
  };
  for (const EncodingCase& c : cases) checkEncoding(c);
}

BOOST_AUTO_TEST_CASE(zero_byte_patterns_name_utf16_and_utf32) {
  // Without a mark, the position of the zero bytes decides, and all units looked at must agree. In
  // "second group broken", 41 00 00 00 suggests UTF-32LE but 00 42 00 00 does not fit, so nothing
  // is named. The last row has 11 bytes, an odd size, yet is UTF-16LE because its first eight are
  // four whole units.
  const std::vector<EncodingCase> cases = {
      {"letters as single bytes", kLetters, "UTF-8", 0},
      {"letters UTF-16LE", units(kLetters, 2, false), "UTF-16LE", 0},
      {"letters UTF-16BE", units(kLetters, 2, true), "UTF-16BE", 0},
      {"letters UTF-32LE", units(kLetters, 4, false), "UTF-32LE", 0},
      {"letters UTF-32BE", units(kLetters, 4, true), "UTF-32BE", 0},
      {"size 1: NUL", bytes({0x00}), "", 0},
      {"size 2: 41 00", bytes({0x41, 0x00}), "UTF-16LE", 0},
      {"size 2: 00 41", bytes({0x00, 0x41}), "UTF-16BE", 0},
      {"size 2: 00 00", bytes({0x00, 0x00}), "", 0},
      {"size 4: UTF-32LE", bytes({0x41, 0, 0, 0}), "UTF-32LE", 0},
      {"size 4: UTF-32BE", bytes({0, 0, 0, 0x41}), "UTF-32BE", 0},
      {"size 4: UTF-16LE", bytes({0x41, 0, 0x42, 0}), "UTF-16LE", 0},
      {"size 4: UTF-16BE", bytes({0, 0x41, 0, 0x42}), "UTF-16BE", 0},
      {"size 4: mixed widths", bytes({0x41, 0, 0, 0x42}), "", 0},
      {"size 6: UTF-16LE", bytes({0x41, 0, 0x42, 0, 0x43, 0}), "UTF-16LE", 0},
      {"size 6: UTF-32 needs 4 or 8 bytes", bytes({0x41, 0, 0, 0, 0x42, 0}), "", 0},
      {"size 8: UTF-32LE", bytes({0x41, 0, 0, 0, 0x42, 0, 0, 0}), "UTF-32LE", 0},
      {"size 8: UTF-32BE", bytes({0, 0, 0, 0x41, 0, 0, 0, 0x42}), "UTF-32BE", 0},
      {"size 8: second group broken", bytes({0x41, 0, 0, 0, 0, 0x42, 0, 0}), "", 0},
      {"size 8: UTF-16BE", bytes({0, 0x41, 0, 0x42, 0, 0x43, 0, 0x44}), "UTF-16BE", 0},
      {"size 3: odd", bytes({0x41, 0x00, 0x42}), "", 0},
      {"size 5: odd", bytes({0x41, 0x00, 0x42, 0x00, 0x43}), "", 0},
      {"size 7: odd", bytes({0x41, 0x00, 0x42, 0x00, 0x43, 0x00, 0x44}), "", 0},
      {"only the first eight bytes count", units("abcd", 2, false) + bytes({0x00, 0x00, 0xC4}), "UTF-16LE", 0},
  };
  for (const EncodingCase& c : cases) checkEncoding(c);
}

BOOST_AUTO_TEST_CASE(unmarked_utf8_is_told_from_other_eight_bit_text) {
  // A character cut by the eight-byte limit is accepted, while one cut by the end of the input is
  // not: in "abcdefg\xC4\x85xyz" the lead byte C4 is the eighth byte, whereas "caf\xE9" simply
  // stops after its lead byte. Some literals are split, as in "\x9C" "ber", because b and e are
  // hex digits and would otherwise be taken into the escape.
  const std::vector<EncodingCase> cases = {
      {"ASCII", "Hello", "UTF-8", 0},
      {"a with ogonek", "\xC4\x85", "UTF-8", 0},
      {"Über", "\xC3\x9C" "ber", "UTF-8", 0},
      {"Łódź", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "UTF-8", 0},
      {"four-byte character", "\xF0\x9F\x98\x80" "ab", "UTF-8", 0},
      {"two-byte character cut by the eighth byte", "abcdefg\xC4\x85xyz", "UTF-8", 0},
      {"three-byte character cut by the eighth byte", "abcdef\xE2\x82\xAC", "UTF-8", 0},
      {"anything after the eighth byte", "abcdefgh\xFF\xFE\xC4", "UTF-8", 0},
      {"20 ASCII bytes with C4 ninth", std::string("abcdefgh\xC4") + "ijklmnopqrs", "UTF-8", 0},
      {"Latin-1 Über", "\xDC" "ber", "", 0},
      {"Latin-1 café (cut by the end of the input)", "caf\xE9", "", 0},
      {"Latin-1 ÿ inside ASCII", "ab\xFF" "cd", "", 0},
      {"lone lead byte at the end", "\xC4", "", 0},
      {"EF BB alone", bytes({0xEF, 0xBB}), "", 0},
      {"bad continuation within eight bytes", "abcdef\xE2" "A", "", 0},
      {"overlong form", "\xC0\x80" "ab", "", 0},
      {"overlong three-byte form", "\xE0\x80\x80" "ab", "", 0},
      {"surrogate", "\xED\xA0\x80" "ab", "", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "", 0},
      {"stray continuation byte", "\x85" "ab", "", 0},
      {"NUL among UTF-8", bytes({0xC4, 0x85, 0x00, 0x61}), "", 0},
  };
  for (const EncodingCase& c : cases) checkEncoding(c);
}

BOOST_AUTO_TEST_CASE(an_empty_stream_is_ascii_and_stays_good_at_its_start) {
  // Only the empty input is expected to give "ASCII"; the ASCII texts in the tables give "UTF-8".
  for (bool skip : {false, true}) {
    std::istringstream in("");
    BOOST_TEST(getEncoding(in, skip) == "ASCII");
    BOOST_TEST(in.good());
    // tellg answers -1 on a failed stream, so zero shows both a usable stream and an unmoved
    // position.
    BOOST_TEST(static_cast<long>(in.tellg()) == 0);
  }
}

BOOST_AUTO_TEST_CASE(a_file_stream_is_read_and_rewound_like_a_string_stream) {
  // Declared before the stream, so it is destroyed after the stream has closed its file.
  const corvane_test::ScratchFolder folder("encoding");
  std::ifstream in(folder.file("marked.txt", kUtf8Mark + "text"), std::ios::binary);
  BOOST_TEST(getEncoding(in, true) == "UTF-8");
  BOOST_TEST(rest(in) == "text");
}

BOOST_AUTO_TEST_CASE(a_stream_that_is_not_good_or_not_at_its_start_is_refused) {
  // Turns the refusal into text that can be compared. A call that throws nothing yields a text
  // matching no expected message, and an exception of another type escapes and fails the test.
  const auto message = [](std::istream& in) -> std::string {
    try {
      getEncoding(in, true);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "nothing thrown";
  };

  std::istringstream failed("abc");
  failed.setstate(std::ios::failbit);
  BOOST_TEST(message(failed) == "Stream is not valid for reading.");
  // The exact state is compared: a refused call must neither clear the bit it found nor add
  // another.
  BOOST_TEST(failed.rdstate() == std::ios::failbit);

  std::istringstream ended("");
  // Reading from an empty stream sets eofbit and failbit, so this stream is refused for its state
  // and not for its position.
  ended.get();
  BOOST_TEST(message(ended) == "Stream is not valid for reading.");

  std::istringstream advanced("abc");
  // One byte is consumed but the stream stays good, which leaves the position as the only ground
  // for refusal. The remaining "bc" shows that the call did not rewind.
  advanced.get();
  BOOST_TEST(message(advanced) ==
             "Input stream must be at the beginning before calling getEncoding function.");
  BOOST_TEST(advanced.good());
  BOOST_TEST(rest(advanced) == "bc");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(byte_order_mark)

BOOST_AUTO_TEST_CASE(read_bom_consumes_only_a_whole_utf8_mark) {
  // When consumed is false, left equals the whole input: a partial mark has to be given back
  // completely.
  struct Case {
    const char* name;
    std::string input;
    bool consumed;
    std::string left;
  };
  const std::vector<Case> cases = {
      {"mark and text", kUtf8Mark + "a", true, "a"},
      {"mark alone", kUtf8Mark, true, ""},
      {"plain text", "abc", false, "abc"},
      {"EF BB then text", bytes({0xEF, 0xBB, 0x61}), false, bytes({0xEF, 0xBB, 0x61})},
      {"EF then text", bytes({0xEF, 0x61}), false, bytes({0xEF, 0x61})},
      {"lone letter", "a", false, "a"},
      {"EF alone", bytes({0xEF}), false, bytes({0xEF})},
      {"EF BB alone", bytes({0xEF, 0xBB}), false, bytes({0xEF, 0xBB})},
      {"UTF-16 mark", kUtf16LeMark + "a", false, kUtf16LeMark + "a"},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.input);
      BOOST_TEST(readBOM(in) == c.consumed);
      // Weaker than good() on purpose of the short inputs: eofbit may remain after the end was
      // met, but failbit and badbit may not.
      BOOST_TEST(!in.fail());
      BOOST_TEST(rest(in) == c.left);
    }
  }
}

BOOST_AUTO_TEST_CASE(read_bom_puts_bytes_back_into_a_file_stream) {
  const corvane_test::ScratchFolder folder("encoding");
  // The third byte, 61, breaks the match after EF BB has already fitted, so more than one byte
  // must become readable again, here through a file buffer.
  std::ifstream in(folder.file("half-mark.txt", bytes({0xEF, 0xBB, 0x61})), std::ios::binary);
  BOOST_TEST(!readBOM(in));
  BOOST_TEST(rest(in) == bytes({0xEF, 0xBB, 0x61}));
}

BOOST_AUTO_TEST_CASE(read_bom_on_a_stream_that_is_not_good_changes_nothing) {
  for (std::ios::iostate state : {std::ios::failbit, std::ios::eofbit, std::ios::badbit}) {
    // A whole mark stands at the front, so a false answer can come only from the stream's state.
    std::istringstream in(kUtf8Mark + "a");
    in.setstate(state);
    BOOST_TEST(!readBOM(in));
    BOOST_TEST(in.rdstate() == state);
    in.clear();
    BOOST_TEST(rest(in) == kUtf8Mark + "a");
  }
}

BOOST_AUTO_TEST_CASE(write_bom_writes_only_at_position_zero_of_a_good_stream) {
  // The write position starts at 0 despite the initial blank, so the mark overwrites it. Reading
  // has its own position, still 0, and readBOM therefore finds the mark without a seek.
  std::stringstream fresh(" ");
  BOOST_TEST(writeBOM(fresh));
  BOOST_TEST(readBOM(fresh));

  std::ostringstream written;
  // One character moves the write position to 1, where a mark would land inside the text.
  written << 'x';
  BOOST_TEST(!writeBOM(written));
  BOOST_TEST(written.str() == "x");

  std::ostringstream failed;
  failed.setstate(std::ios::failbit);
  BOOST_TEST(!writeBOM(failed));
  BOOST_TEST(failed.str().empty());
}

BOOST_AUTO_TEST_CASE(write_bom_starts_a_new_output_file) {
  const corvane_test::ScratchFolder folder("encoding");
  {
    platform::TextOutputFile out(folder / "with-mark.txt");
    BOOST_TEST(writeBOM(out));
    out << "a\n";
    // Closed before the file is opened for reading, so that buffered output has reached it.
    out.close();
  }
  std::ifstream in(folder / "with-mark.txt", std::ios::binary);
  // Read in binary mode to see the stored bytes: the "\n" written above is expected as CR LF,
  // while the three mark bytes stay unchanged.
  BOOST_TEST(rest(in) == kUtf8Mark + "a\r\n");
}

BOOST_AUTO_TEST_SUITE_END()
