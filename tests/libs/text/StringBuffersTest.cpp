// The in-memory stream buffers: reading a string in place (seeking inside
// it, and the last read that gives pages back), appending to a string as it
// is or with CR LF line ends; and the lenient steps of the reading path that
// the engines take for texts to analyse.
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "text/EncodedInput.h"
#include "text/StringSink.h"
#include "text/StringSource.h"
#include "text/Utf8Stream.h"

namespace {

std::string readAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

BOOST_AUTO_TEST_SUITE(StringBuffers)

BOOST_AUTO_TEST_CASE(a_source_reads_in_place_and_seeks_within_the_string) {
  std::string text = "alpha beta";
  corvane::StringSource source(text);
  std::istream in(&source);
  std::string word;
  in >> word;
  BOOST_TEST(word == "alpha");
  BOOST_TEST(in.tellg() == 5);
  in.seekg(-4, std::ios::end);
  BOOST_TEST(readAll(in) == "beta");
  in.clear();
  in.seekg(0);
  BOOST_TEST(readAll(in) == text);
  in.clear();
  in.seekg(11);
  BOOST_TEST(in.fail());  // beyond the end: refused

  std::string empty;
  corvane::StringSource nothing(empty);
  std::istream none(&nothing);
  BOOST_TEST(readAll(none).empty());
}

// Long enough for several read windows and many whole pages.
BOOST_AUTO_TEST_CASE(the_last_read_gives_every_byte_once_in_order) {
  std::string text;
  for (int i = 0; text.size() < (9u << 20); ++i) text += "word" + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  const std::string expected = text;
  corvane::SpentStringSource source(text);
  std::istream in(&source);
  BOOST_TEST(readAll(in) == expected);
  BOOST_TEST(in.get() == std::char_traits<char>::eof());
}

BOOST_AUTO_TEST_CASE(sinks_append_as_written_or_with_crlf_line_ends) {
  std::string plain = "kept ";
  std::string crlf = "kept ";
  {
    corvane::StringSink plainSink(plain);
    corvane::StringSink crlfSink(crlf, corvane::StringSink::LineEnds::Crlf);
    std::ostream plainOut(&plainSink);
    std::ostream crlfOut(&crlfSink);
    for (std::ostream* out : {&plainOut, &crlfOut}) {
      *out << "one\n\ntwo" << '\n' << 3;
      out->put('\n');
      out->write("a\nb", 3);
    }
    BOOST_TEST(plainOut.tellp() == static_cast<std::streamoff>(plain.size()));
    BOOST_TEST(crlfOut.tellp() == static_cast<std::streamoff>(crlf.size()));
  }
  BOOST_TEST(plain == "kept one\n\ntwo\n3\na\nb");
  BOOST_TEST(crlf == "kept one\r\n\r\ntwo\r\n3\r\na\r\nb");
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(LenientReading)

// A text to analyse is taken with its bad bytes: they are replaced and
// counted instead of refusing the input.
BOOST_AUTO_TEST_CASE(detection_then_conversion_replaces_and_counts_bad_units) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string encoding;
    std::string converted;
    std::size_t replaced;
  };
  const Case cases[] = {
      {"UTF-16LE with mark", std::string("\xFF\xFE" "a\0b\0", 6), "UTF-16LE", "ab", 0},
      {"UTF-16BE lone surrogate", std::string("\xFE\xFF\0a\xD8\0\0b", 8), "UTF-16BE", "a?b", 1},
      {"UTF-8 with mark", "\xEF\xBB\xBFword\xFF", "UTF-8", "word?", 1},
      {"empty", "", "ASCII", "", 0},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    corvane::EncodedInput input(in);
    BOOST_TEST(input.encoding() == c.encoding, c.name);
    std::ostringstream out;
    BOOST_TEST(convertToUtf8(input.text(), input.encoding(), out, "?") == c.replaced, c.name);
    BOOST_TEST(out.str() == c.converted, c.name);
  }
}

// Over a seekable input the text tells the input's own positions, and a
// reader may seek to learn how much is left, as the text store does before
// it reads a whole text in one piece.
BOOST_AUTO_TEST_CASE(an_encoded_input_over_a_file_tells_and_seeks_in_its_positions) {
  std::istringstream in("\xEF\xBB\xBF" "abcdefghij");
  corvane::EncodedInput input(in);
  std::istream& text = input.text();
  BOOST_TEST(static_cast<int>(text.tellg()) == 3);
  BOOST_TEST(text.get() == 'a');
  BOOST_TEST(static_cast<int>(text.tellg()) == 4);
  text.seekg(0, std::ios::end);
  BOOST_TEST(static_cast<int>(text.tellg()) == 13);
  text.seekg(4);
  const std::string rest((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  BOOST_TEST(rest == "bcdefghij");
}

BOOST_AUTO_TEST_CASE(an_unknown_encoding_or_conversion_is_refused) {
  std::istringstream latin1("\xE9t\xE9");
  BOOST_TEST(corvane::EncodedInput(latin1).encoding().empty());
  std::istringstream text("abc");
  std::ostringstream out;
  BOOST_CHECK_THROW(convertToUtf8(text, "NO-SUCH-ENCODING", out, " "), invalid_conversion_error);
}

// A list file's errors, the reader's own and those of what is built from it,
// name the file and what it is for.
BOOST_AUTO_TEST_CASE(a_named_file_hands_its_text_over_and_tags_its_errors) {
  {
    std::ofstream("list.txt", std::ios::binary) << "\xEF\xBB\xBF" "one\r\ntwo\r\n";
  }
  std::string seen;
  readUtf8File("list.txt", "word list", [&](std::istream& in) { seen = readAll(in); });
  BOOST_TEST(seen == "one\ntwo\n");

  auto description = [](const io_error& e) { return *boost::get_error_info<err_file_description>(e); };
  auto fileName = [](const io_error& e) { return *boost::get_error_info<err_filename>(e); };
  try {
    readUtf8File("missing.txt", "word list", [](std::istream&) {});
    BOOST_FAIL("a missing file must be refused");
  } catch (const file_open_error& e) {
    BOOST_TEST(description(e) == "word list");
    BOOST_TEST(fileName(e) == "missing.txt");
  }
  try {
    readUtf8File("list.txt", "word list", [](std::istream&) { BOOST_THROW_EXCEPTION(parsing_error("bad entry")); });
    BOOST_FAIL("the builder's error must pass on");
  } catch (const parsing_error& e) {
    BOOST_TEST(std::string(e.what()) == "bad entry");
    BOOST_TEST(description(e) == "word list");
    BOOST_TEST(fileName(e) == "list.txt");
  }
}

BOOST_AUTO_TEST_SUITE_END()
