// Reading inputs as UTF-8: every recognised encoding with and without its
// byte-order mark, the clean-up on the way, and each way an input is refused
// with its message, tags and what reaches the output.
#include <boost/test/unit_test.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/exception/get_error_info.hpp>

#include "ScratchFolder.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "text/Utf8Stream.h"
#include "utils/StreamFunc.h"

namespace {

// Encodes known texts by hand into UTF-8, UTF-16 and UTF-32 bytes, runs them through toUtf8Stream
// and compares the output or the error with what is expected. The encoders here share no code with
// the converter, so a mistake in one is not hidden by the other. One sample text feeds the table
// of encodings, which is then read from a string stream, from a source that cannot seek and from
// files. The refusal tests catch the exception by type and look at its message, its attached tags
// and the output written so far.
std::string utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: U+0105 gives 0xC0 | 4 and 0x80 | 5, the bytes C4 85.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+FF21 becomes EF BC A1.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Four bytes carry 3, 6, 6 and 6 bits: U+1F600 becomes F0 9F 98 80.
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Appends the lowest bytes of a unit in the chosen order by shifting, so the result does not
// depend on the byte order of the machine. For two bytes of 0x20AC the shifts are 8 then 0 in
// big-endian order, giving 20 AC, and 0 then 8 otherwise, giving AC 20.
void putUnit(std::string& out, std::uint32_t unit, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
    out += static_cast<char>((unit >> shift) & 0xFF);
  }
}

std::string utf16(const std::u32string& text, bool bigEndian) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x10000) {
      putUnit(out, c, 2, bigEndian);
    } else {
      // A code point from U+10000 up is split into a surrogate pair, the upper ten bits first. For
      // U+1D11E the rest is 0xD11E, which gives D834 and DD1E. The pair keeps this order in both
      // byte orders; only the bytes within each unit change places.
      putUnit(out, 0xD800 + ((c - 0x10000) >> 10), 2, bigEndian);
      putUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, bigEndian);
    }
  }
  return out;
}

// One four-byte unit holds any code point, so no surrogates are needed here.
std::string utf32(const std::u32string& text, bool bigEndian) {
  std::string out;
  for (char32_t c : text) putUnit(out, c, 4, bigEndian);
  return out;
}

// Starts with ASCII, so that the zero-byte patterns name UTF-16 and UTF-32
// without a mark; holds a character outside the basic plane (a surrogate pair
// in UTF-16), a no-break space, a full-width letter and CR LF line ends.
const std::u32string kSample = U"Text Za\u017C\u00F3\u0142\u0107\r\ng\u0119\u015Bl\u0105\u00A0ja\u017A\u0144 \U0001D11E \uFF21.\r\n";
// What must be left of the sample: the CRs are gone, the no-break space is a plain space and the
// full-width A is an ASCII one. Everything else, the character outside the basic plane included,
// stays as it was. A change to the sample has to be matched here.
const std::u32string kCleaned = U"Text Za\u017C\u00F3\u0142\u0107\ng\u0119\u015Bl\u0105 ja\u017A\u0144 \U0001D11E A.\n";

struct EncodingCase {
  const char* name;
  std::string bytes;
};

// Ten inputs holding the same text, each encoding with and without its mark. The UTF-32 marks are
// built with an explicit length of 4 because they contain zero bytes: taken as a plain C string,
// FF FE 00 00 would end after two bytes and become the UTF-16LE mark.
std::vector<EncodingCase> encodingCases() {
  const std::string utf8Text = utf8(kSample);
  return {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8Text},
      {"UTF-8 without mark", utf8Text},
      {"UTF-16LE with mark", "\xFF\xFE" + utf16(kSample, false)},
      {"UTF-16LE without mark", utf16(kSample, false)},
      {"UTF-16BE with mark", "\xFE\xFF" + utf16(kSample, true)},
      {"UTF-16BE without mark", utf16(kSample, true)},
      {"UTF-32LE with mark", std::string("\xFF\xFE\0\0", 4) + utf32(kSample, false)},
      {"UTF-32LE without mark", utf32(kSample, false)},
      {"UTF-32BE with mark", std::string("\0\0\xFE\xFF", 4) + utf32(kSample, true)},
      {"UTF-32BE without mark", utf32(kSample, true)},
  };
}

// Hands out its bytes three at a time and refuses to seek, as a pipe does.
class TrickleSource : public std::streambuf {
 public:
  // Takes over the bytes, since the get area points straight into this string and needs it to live
  // as long as the buffer.
  explicit TrickleSource(std::string bytes) : bytes(std::move(bytes)) {}

 protected:
  // Opens the next window of at most three bytes and returns its first byte without consuming it,
  // as the stream buffer contract asks. Seven bytes come as windows of 3, 3 and 1, after which
  // each call reports the end. The seek functions are not overridden, and those of std::streambuf
  // fail.
  int_type underflow() override {
    if (next >= bytes.size()) return traits_type::eof();
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - next);
    char* start = &bytes[next];
    next += count;
    setg(start, start, start + count);
    return traits_type::to_int_type(*start);
  }

 private:
  std::string bytes;
  // Index of the first byte not yet handed out in a window; it moves on when a window is opened,
  // not when its bytes are read.
  std::size_t next = 0;
};

std::string convert(const std::string& bytes) {
  std::istringstream in(bytes);
  std::ostringstream out;
  toUtf8Stream(in, out);
  return out.str();
}

// Both helpers return null when the error does not carry the tag, so a test can tell a missing tag
// from a value of zero or an empty name. Check the pointer before following it.
const std::uint32_t* errorCount(const boost::exception& e) { return boost::get_error_info<err_error_count>(e); }
const std::string* sourceEncoding(const boost::exception& e) {
  return boost::get_error_info<err_source_encoding>(e);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(Utf8StreamEncodings)

BOOST_AUTO_TEST_CASE(every_recognised_encoding_arrives_as_the_same_clean_utf8) {
  const std::string expected = utf8(kCleaned);
  for (const EncodingCase& c : encodingCases()) {
    BOOST_TEST_CONTEXT(c.name) { BOOST_TEST(convert(c.bytes) == expected); }
  }
}

// The text opens with C3 9C, a complete two-byte sequence, and so passes as UTF-8. The refusal
// test below has the counterpart: C4 followed by a plain letter.
BOOST_AUTO_TEST_CASE(utf8_without_mark_may_start_with_non_ascii_text) {
  BOOST_TEST(convert(utf8(U"\u00DCber \u0141\u00F3d\u017A")) == utf8(U"\u00DCber \u0141\u00F3d\u017A"));
}

BOOST_AUTO_TEST_CASE(an_empty_input_gives_empty_output) {
  BOOST_TEST(convert("").empty());
  // The mark is not part of the text, so an input of nothing else counts as empty.
  BOOST_TEST(convert("\xEF\xBB\xBF").empty());
}

BOOST_AUTO_TEST_CASE(long_inputs_convert_across_every_block_border) {
  std::u32string text;
  std::u32string cleaned;
  // One line takes 24 bytes in UTF-16, so the whole input has 480,002 bytes with its mark, and
  // 320,000 in UTF-8. With blocks of 4096 bytes, for example, the first UTF-16 borders would fall
  // at offsets 14, 6 and 22 of a line, the last of them between CR and LF.
  for (int i = 0; i < 20000; ++i) {
    text += U"word \u0105\u00E9 \U0001F600\r\n";
    cleaned += U"word \u0105\u00E9 \U0001F600\n";
  }
  BOOST_TEST(convert("\xFF\xFE" + utf16(text, false)) == utf8(cleaned));
  BOOST_TEST(convert(utf8(text)) == utf8(cleaned));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Utf8StreamRefusals)

BOOST_AUTO_TEST_CASE(an_unrecognised_encoding_is_refused_before_anything_is_written) {
  // A lead byte without its continuation, a single zero byte, and two of the three bytes of the
  // UTF-8 mark. The explicit length keeps the zero byte, which would otherwise end the string at
  // once.
  const std::vector<std::string> inputs = {"\xC4pfel und Birnen", std::string("\0", 1), "\xEF\xBB"};
  for (const std::string& input : inputs) {
    BOOST_TEST_CONTEXT(input.size() << " bytes") {
      std::istringstream in(input);
      std::ostringstream out;
      try {
        toUtf8Stream(in, out);
        // BOOST_FAIL leaves the test case by an exception of its own, which the handler below does
        // not catch; without it a run that throws nothing would pass unnoticed.
        BOOST_FAIL("the encoding must not be recognised");
      } catch (const unknown_encoding_error& e) {
        BOOST_TEST(std::string(e.what()) == "Failed to determine encoding");
        // The tag is there when the error was raised through BOOST_THROW_EXCEPTION, which records
        // the place of the throw.
        BOOST_TEST(boost::get_error_info<boost::throw_line>(e) != nullptr);
      }
      BOOST_TEST(out.str().empty());
    }
  }
}

// The error places the first invalid byte: its line and its field (blank-
// separated, counted from 1), whatever the encoding.
BOOST_AUTO_TEST_CASE(bytes_invalid_in_the_encoding_are_counted_placed_and_nothing_is_written) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string encoding;
    // Counted in units of the source encoding: each stray byte in UTF-8 counts by itself, as do
    // both bytes of a sequence cut off at the end, while a lone UTF-16 surrogate is one although
    // it takes two bytes. After C3 the byte 28 is a valid parenthesis, so only the C3 counts.
    std::uint32_t count;
    std::string message;
  };
  // In "Plain text" followed by a bad byte, two blanks come before it, hence field 3. In the table
  // with frequencies two line ends precede the bad line; its leading blanks open no field, w2 is
  // the first, and the tab starts the second, which holds the bad byte.
  const std::vector<Case> cases = {
      {"stray bytes in UTF-8", "Plain text \xFF then \x80\x80 more", "UTF-8", 3,
       "Invalid character(s) in line 1, field 3."},
      {"a sequence cut off at the end", "Plain text \xE4\x85", "UTF-8", 2, "Invalid character(s) in line 1, field 3."},
      {"a lone surrogate in UTF-16LE", utf16(U"Text ", false) + std::string("\x00\xDC", 2) + utf16(U"more", false),
       "UTF-16LE", 1, "Invalid character(s) in line 1, field 2."},
      {"a bad byte inside a later field", "WORD 1 WORD 2 FREQUENCY\r\nw1 v1 4\r\n  w2\tv\xFF\xFE 5\r\n", "UTF-8", 2,
       "Invalid character(s) in line 3, field 2."},
      {"a bad byte opening a line after blank lines", "first\n\n\n\xC3\x28 then\n", "UTF-8", 1,
       "Invalid character(s) in line 4, field 1."},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.bytes);
      std::ostringstream out;
      try {
        toUtf8Stream(in, out);
        BOOST_FAIL("invalid bytes must be refused");
      } catch (const read_error& e) {
        BOOST_TEST(std::string(e.what()) == c.message);
        // Stops the case here if the tag is missing, as the next check follows the pointer.
        BOOST_REQUIRE(sourceEncoding(e) != nullptr);
        BOOST_TEST(*sourceEncoding(e) == c.encoding);
        BOOST_REQUIRE(errorCount(e) != nullptr);
        BOOST_TEST(*errorCount(e) == c.count);
        BOOST_TEST(boost::get_error_info<boost::throw_line>(e) != nullptr);
      }
      // Holds although valid text stands before the bad byte: that part must not have been written
      // either.
      BOOST_TEST(out.str().empty());
    }
  }
}

// Lines end at CR LF, LF or a CR alone, as the readers of the text end them:
// one text with each kind of line end places its bad byte alike, and blank
// lines count by the same rule (a CR before an LF ends one line with it, two
// CRs end two lines, an LF before a CR ends one line before it). The first
// line of each text has eight ASCII bytes, by which the text is UTF-8.
BOOST_AUTO_TEST_CASE(an_invalid_byte_is_placed_alike_whatever_ends_the_lines) {
  struct Case {
    std::string name;
    std::string text;
    std::string message;
  };
  std::vector<Case> cases = {
      {"CR LF, LF and CR", "*Vertices\r\nb\nc\rd \xFF", "Invalid character(s) in line 4, field 2."},
      {"two CRs", "*Vertices\r\rb \xFF", "Invalid character(s) in line 3, field 2."},
      {"LF then CR", "*Vertices\n\rb \xFF", "Invalid character(s) in line 3, field 2."},
      {"a CR just before the byte", "*Vertices 1\r\xFF", "Invalid character(s) in line 2, field 1."},
      {"in UTF-16LE with CR alone", utf16(U"a\rb\rc ", false) + std::string("\x00\xDC", 2),
       "Invalid character(s) in line 3, field 2."},
  };
  // The bad byte is in the third line, inside its second field. The loops below join these lines
  // in six ways, and all six must give the same message.
  const std::vector<std::string> lines = {"*Vertices 2", "1 \"alpha\"", "2 \"b\xFFta\"", "*Arcs", "1 2 5"};
  // Held as a std::string, so that the comparisons that choose the name further down compare
  // characters and not pointers.
  for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
    for (const bool lastEnded : {true, false}) {
      std::string text;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // Lines before the last one need their end in both variants; only the end of the last line
        // is optional.
        if (lastEnded || i + 1 < lines.size()) text += lineEnd;
      }
      const std::string name = lineEnd == "\n" ? "LF" : lineEnd == "\r" ? "CR alone" : "CR LF";
      cases.push_back(
          {name + (lastEnded ? "" : ", last line unended"), text, "Invalid character(s) in line 3, field 2."});
    }
  }
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      std::istringstream in(c.text);
      std::ostringstream out;
      // Passes only if a read_error is thrown and the predicate accepts its message; finishing
      // without an error fails too.
      BOOST_CHECK_EXCEPTION(toUtf8Stream(in, out), read_error,
                            [&c](const read_error& e) { return std::string(e.what()) == c.message; });
    }
  }
}

BOOST_AUTO_TEST_CASE(invalid_sequences_left_after_conversion_are_refused_after_writing) {
  // The converter passes this code point above U+10FFFF through from UTF-8 to
  // UTF-8; the clean-up filter then drops and counts it.
  std::istringstream in("Some text \xF4\x90\x80\x80 here");
  std::ostringstream out;
  try {
    toUtf8Stream(in, out);
    BOOST_FAIL("the invalid sequence must be refused");
  } catch (const read_error& e) {
    BOOST_TEST(std::string(e.what()) == "Invalid unicode symbol(s)");
    BOOST_REQUIRE(errorCount(e) != nullptr);
    // The four bytes form one sequence and count once, unlike the stray bytes refused before
    // conversion.
    BOOST_TEST(*errorCount(e) == 1u);
    // Without this tag a handler can tell this refusal from the one for bytes invalid in the
    // source encoding, which names it.
    BOOST_TEST(sourceEncoding(e) == nullptr);
  }
  // Here the output has been written by the time of the error, with a blank from each side of the
  // dropped character.
  BOOST_TEST(out.str() == "Some text  here");
}

BOOST_AUTO_TEST_CASE(an_encoding_without_a_conversion_is_unsupported) {
  // The literal is split because a hex escape takes in all hex digits that follow: joined up, the
  // "abc" would become part of the last escape.
  std::istringstream in("\xF7\x64\x4C" "abc");  // the UTF-1 mark
  std::ostringstream out;
  try {
    toUtf8Stream(in, out);
    BOOST_FAIL("UTF-1 has no conversion");
  } catch (const read_error& e) {
    BOOST_TEST(std::string(e.what()) == "Unsupported text encoding.");
    BOOST_REQUIRE(sourceEncoding(e) != nullptr);
    BOOST_TEST(*sourceEncoding(e) == "UTF-1");
    BOOST_TEST(errorCount(e) == nullptr);
    // Unlike the refusal of an unrecognised encoding, this error carries no place of the throw.
    BOOST_TEST(boost::get_error_info<boost::throw_line>(e) == nullptr);
  }
  BOOST_TEST(out.str().empty());
}

BOOST_AUTO_TEST_CASE(errors_of_the_stream_checks_pass_through) {
  std::istringstream in("already read");
  // One byte taken is enough to move the stream off its start, and toUtf8Stream then refuses it
  // with a standard exception, not with a read_error.
  in.get();
  std::ostringstream out;
  BOOST_CHECK_THROW(toUtf8Stream(in, out), std::invalid_argument);
}

// A pipe can neither seek nor tell its position, and hands out what has
// arrived: the reading must keep the bytes that named the encoding.
BOOST_AUTO_TEST_CASE(an_input_that_cannot_seek_arrives_whole) {
  const std::string expected = utf8(kCleaned);
  for (const EncodingCase& c : encodingCases()) {
    BOOST_TEST_CONTEXT(c.name) {
      // Windows of three bytes are shorter than a UTF-32 mark or unit, so both the detection and
      // the conversion have to put units together from several reads.
      TrickleSource source(c.bytes);
      std::istream in(&source);
      std::ostringstream out;
      toUtf8Stream(in, out);
      BOOST_TEST(out.str() == expected);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Utf8StreamFiles)

// A FIFO is opened once: testing whether it opens must not take its writer's
// reader away (without a writer, opening would even wait for ever).
BOOST_AUTO_TEST_CASE(a_named_pipe_is_read_whole) {
  corvane_test::ScratchFolder folder("utf8");
  const std::string fifo = folder.path() + "/fifo";
  BOOST_REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
  // No writer exists yet at this point, so the check has to answer without waiting for one.
  BOOST_TEST(canOpenFile(fifo));
  const std::string bytes = "\xFF\xFE" + utf16(kSample, false);
  // The writer needs its own thread: opening a FIFO for writing waits until a reader has opened
  // it, which toUtf8Stream does on this thread.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  std::ostringstream out;
  toUtf8Stream(fifo, out);
  writer.join();
  BOOST_TEST(out.str() == utf8(kCleaned));
}

BOOST_AUTO_TEST_CASE(a_named_file_is_read_like_a_stream) {
  corvane_test::ScratchFolder folder("utf8");
  for (const EncodingCase& c : encodingCases()) {
    BOOST_TEST_CONTEXT(c.name) {
      std::ostringstream out;
      toUtf8Stream(folder.file("input.txt", c.bytes), out);
      BOOST_TEST(out.str() == utf8(kCleaned));
    }
  }
}

BOOST_AUTO_TEST_CASE(a_file_that_does_not_open_is_refused_by_name) {
  corvane_test::ScratchFolder folder("utf8");
  // The second name is the folder itself: a path that exists but is no file to read is refused
  // just as a missing one is.
  const std::vector<std::string> names = {folder.path() + "/missing.txt", folder.path()};
  for (const std::string& name : names) {
    BOOST_TEST_CONTEXT(name) {
      std::ostringstream out;
      try {
        toUtf8Stream(name, out);
        BOOST_FAIL("the file must not open");
      } catch (const file_open_error& e) {
        BOOST_TEST(std::string(e.what()) == "Failed to open file");
        BOOST_REQUIRE(boost::get_error_info<err_filename>(e) != nullptr);
        BOOST_TEST(*boost::get_error_info<err_filename>(e) == name);
        // The caller gave only a name, so no description may be attached.
        BOOST_TEST(boost::get_error_info<err_file_description>(e) == nullptr);
      }
      BOOST_TEST(out.str().empty());
    }
  }
}

BOOST_AUTO_TEST_CASE(file_errors_keep_their_details) {
  corvane_test::ScratchFolder folder("utf8");
  std::ostringstream out;
  try {
    // The same bytes refused from a string stream give this message and count; going through a
    // file name must not replace or lose them.
    toUtf8Stream(folder.file("bad.txt", "Plain text \xFF"), out);
    BOOST_FAIL("the invalid byte must be refused");
  } catch (const read_error& e) {
    BOOST_TEST(std::string(e.what()) == "Invalid character(s) in line 1, field 3.");
    BOOST_TEST(*errorCount(e) == 1u);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(ProcessingErrorClasses)

BOOST_AUTO_TEST_CASE(default_messages_and_the_handlers_that_catch_them) {
  BOOST_TEST(std::string(interrupt_exception().what()) == "Execution was interrupted");
  BOOST_TEST(std::string(encoding_error().what()) == "Encoding error");
  BOOST_TEST(std::string(unknown_encoding_error().what()) == "Failed to determine encoding");
  BOOST_TEST(std::string(read_error("Invalid character(s)").what()) == "Invalid character(s)");

  // Catching by the base class shows the inheritance that handlers depend on: an unknown encoding
  // must reach those for encoding errors and, further down, those for input and output errors.
  bool caughtAsEncoding = false;
  try {
    BOOST_THROW_EXCEPTION(unknown_encoding_error());
  } catch (const encoding_error&) {
    caughtAsEncoding = true;
  }
  BOOST_TEST(caughtAsEncoding);

  bool caughtAsIo = false;
  try {
    BOOST_THROW_EXCEPTION(unknown_encoding_error());
  } catch (const io_error&) {
    caughtAsIo = true;
  }
  BOOST_TEST(caughtAsIo);

  bool interruptIsNoIoError = true;
  // The inner handler must let the interruption pass; the outer one then catches it as
  // exception_base, which shows that it still belongs to the common base.
  try {
    try {
      BOOST_THROW_EXCEPTION(interrupt_exception());
    } catch (const io_error&) {
      interruptIsNoIoError = false;
    }
  } catch (const exception_base& e) {
    BOOST_TEST(std::string(e.what()) == "Execution was interrupted");
  }
  BOOST_TEST(interruptIsNoIoError);
}

BOOST_AUTO_TEST_SUITE_END()
