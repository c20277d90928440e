// Checks of the reader that streams a text's sections: on edge cases and on
// random texts of CRs, line feeds, labels, empty lines and two-byte
// characters, read from inputs that hand out a few bytes at a time, it must
// give exactly the sections the text store holds, however it is read; and a
// read that fails is a failure to read the text file.
#include <boost/test/unit_test.hpp>

#include <algorithm>
#include <iomanip>
#include <ios>
#include <istream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "exceptions/IoErrors.h"
#include "tessel/engine/TextSectionReader.h"
#include "utils/TextStorage.h"

namespace {

// Hands out the text at most `step` bytes a read, and throws a stream
// failure instead of the bytes from `failAt` on.
class Trickle : public std::streambuf {
 public:
  Trickle(std::string text, std::size_t step, std::size_t failAt = std::string::npos)
      : text(std::move(text)), step(step), failAt(failAt) {}

 protected:
  int_type underflow() override {
    char c;
    if (xsgetn(&c, 1) != 1) return traits_type::eof();
    held = c;
    setg(&held, &held, &held + 1);
    return traits_type::to_int_type(c);
  }
  std::streamsize xsgetn(char* target, std::streamsize count) override {
    if (position >= failAt) throw std::ios_base::failure("device failed");
    std::size_t n = std::min({static_cast<std::size_t>(count), step, text.size() - position});
    n = std::min(n, failAt - position);
    std::copy(text.data() + position, text.data() + position + n, target);
    position += n;
    return static_cast<std::streamsize>(n);
  }

 private:
  std::string text;
  std::size_t step;
  std::size_t failAt;
  std::size_t position = 0;
  char held = 0;
};

std::vector<std::string> storedSections(const std::string& text, int threshold) {
  TextStorage storage(true, threshold);
  std::istringstream in(text);
  storage.addText(in);
  std::vector<std::string> sections;
  for (storage.requestAll(); storage.isValid(); storage.next()) {
    std::ostringstream part;
    storage.read(part);
    sections.push_back(part.str());
  }
  return sections;
}

// How a section is taken from the reader: read to its end as a stream,
// looked ahead at first (and taken whole when it ends within the look), or
// left unread (an empty string stands for it on both sides).
enum class Taking { Stream, LookAhead, Skip };

std::vector<std::string> streamedSections(const std::string& text, int threshold, std::size_t step,
                                          const std::vector<Taking>& takings) {
  Trickle input(text, step);
  std::istream in(&input);
  TextSectionReader reader(in, static_cast<std::size_t>(threshold), "t.txt");
  std::vector<std::string> sections;
  while (reader.nextSection()) {
    const Taking taking = takings[sections.size() % takings.size()];
    std::string section;
    if (taking == Taking::LookAhead && reader.endsWithin(5)) {
      section = reader.takeRest();
    } else if (taking != Taking::Skip) {
      std::istream part(&reader);
      section.assign(std::istreambuf_iterator<char>(part), std::istreambuf_iterator<char>());
    }
    sections.push_back(section);
  }
  return sections;
}

std::vector<std::string> blankSkipped(std::vector<std::string> sections, const std::vector<Taking>& takings) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (takings[i % takings.size()] == Taking::Skip) sections[i].clear();
  }
  return sections;
}

void checkSame(const std::string& text, int threshold, std::size_t step, const std::vector<Taking>& takings) {
  const std::vector<std::string> want = blankSkipped(storedSections(text, threshold), takings);
  const std::vector<std::string> got = streamedSections(text, threshold, step, takings);
  BOOST_TEST(got == want, "text " << std::quoted(text) << ", threshold " << threshold << ", step " << step);
}

}  // namespace

BOOST_AUTO_TEST_SUITE(text_section_reader)

BOOST_AUTO_TEST_CASE(edge_cases_give_the_stored_sections) {
  const char* const texts[] = {"",        "\n",      "\r",         "\r\n",     "a",          "a\r",
                               "a\n",     "a\r\n",   "\r\r\n",     "a\rb\r\n", "@",          "@@",
                               "@@\n",    "@@\r\n",  "x\n@@a",     "x\n@@a\n", "x\n@@a\r\ny", "@@a\n@@b\n",
                               "ab\n\n",  "ab\n\nc", "ab\r\n\r\n", "ab\n\r",   "ab\n\n\n\n",  "abc\n\r\n@@\nd\n\n"};
  const std::vector<Taking> streamed{Taking::Stream};
  for (const char* text : texts) {
    for (int threshold : {0, 1, 2, 100}) {
      for (std::size_t step : {1, 2, 1000}) checkSame(text, threshold, step, streamed);
    }
  }
}

BOOST_AUTO_TEST_CASE(random_texts_give_the_stored_sections_however_read) {
  const char* const pieces[] = {"w",   "ord ", "\xC3\xA9", "\xE2\x82\xAC", "\r",  "\n",
                                "\r\n", "@",   "@@ 2001\n", "\n\n",        "\r\n\r\n", " "};
  const std::vector<std::vector<Taking>> takings{
      {Taking::Stream}, {Taking::LookAhead}, {Taking::Stream, Taking::Skip, Taking::LookAhead}};
  std::mt19937 random(45);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    const int threshold = static_cast<int>(random() % 40);
    const std::size_t step = 1 + random() % 9;
    checkSame(text, threshold, step, takings[static_cast<std::size_t>(round) % takings.size()]);
  }
}

// Longer than the reader's block, with a CR LF across every block boundary
// in turn and a two-byte character across others.
BOOST_AUTO_TEST_CASE(texts_longer_than_a_block_give_the_stored_sections) {
  std::string text;
  while (text.size() < (std::size_t(5) << 19)) {
    text += "some words \xC3\xA9t\xC3\xA9 in a line\r\n";
    if (text.size() % 7 == 0) text += "\r\n";
  }
  for (int threshold : {1 << 19, 100000000}) {
    checkSame(text, threshold, std::size_t(1) << 20, {Taking::Stream});
    checkSame(text, threshold, 65537, {Taking::LookAhead, Taking::Stream});
  }
}

BOOST_AUTO_TEST_CASE(a_read_that_fails_is_a_read_error) {
  Trickle input(std::string(3000, 'a'), 100, 2000);
  std::istream in(&input);
  TextSectionReader reader(in, 100000000, "t.txt");
  BOOST_TEST(reader.nextSection());
  BOOST_CHECK_THROW(reader.endsWithin(5000), read_error);
}

BOOST_AUTO_TEST_SUITE_END()
