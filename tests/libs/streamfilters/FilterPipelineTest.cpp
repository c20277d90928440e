// The threaded filter pipeline: the pipe between two threads (every byte in
// order across block borders, putting back, telling the position, a reader
// that gives up), and whole chains run as a pipeline against the same chain
// run stage after stage, their errors included.
#include <boost/test/unit_test.hpp>

#include <cstdint>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SieveFixtures.h"
#include "streamfilters/BytePipe.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/FilterPipeline.h"
#include "streamfilters/SentenceFilter.h"
#include "streamfilters/SpaceFilter.h"
#include "streamfilters/UnicodeFilter.h"
#include "utils/SentenceMark.h"
#include "utils/StreamFunc.h"

namespace {

// Text with words, punctuation, blank lines, CR LF, marks, UTF-8 and bytes
// that are not UTF-8, long enough to cross many pipe blocks.
std::string mixedText(std::size_t size, unsigned seed) {
  static const char* const pieces[] = {"word", " ", "  ", "\n", "\r\n", "\n\n", ". ", "? ", "!", "...", "\xC3\xA9",
                                       "\xE2\x80\x94", "\xFF", "\xEF\xBB\xBF", "(end.) ", "#", "\t", "x;y", "2015"};
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
  std::string text;
  while (text.size() < size) text += pieces[pick(random)];
  return text;
}

// Writes `text` into the pipe from another thread, in pieces of varying size.
std::thread writeInPieces(corvane::BytePipe& pipe, const std::string& text, unsigned seed) {
  return std::thread([&pipe, &text, seed] {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(0, 100000);
    std::ostream out(&pipe.writer());
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = std::min(length(random), text.size() - at);
      if (piece % 7 == 0 && piece > 0) {
        out.put(text[at]);
        ++at;
      } else {
        out.write(text.data() + at, static_cast<std::streamsize>(piece));
        at += piece;
      }
    }
    pipe.writer().close();
  });
}

// Throws as soon as it has read its first bytes.
class FailingFilter : public StreamFilter {
 public:
  explicit FailingFilter(const char* message) : message(message) {}
  void filter(std::istream& in, std::ostream&) override {
    in.get();
    throw std::runtime_error(message);
  }

 private:
  const char* message;
};

sieve::Chain englishChain() {
  std::istringstream characters("#;");
  std::istringstream drops("word the");
  return {std::make_shared<UnicodeFilter>(" "), std::make_shared<CharacterFilter>(characters, ""),
          std::make_shared<SentenceFilter>(SENTENCE_MARK), std::make_shared<DropFilter>(drops, false, true),
          std::make_shared<SpaceFilter>()};
}

}  // namespace

BOOST_AUTO_TEST_SUITE(BytePipes)

BOOST_AUTO_TEST_CASE(every_byte_arrives_in_order_and_positions_count_them) {
  const std::string text = mixedText(3 << 20, 1);
  corvane::BytePipe pipe;
  std::thread writer = writeInPieces(pipe, text, 2);
  std::istream in(&pipe.reader());
  std::string got;
  std::vector<char> block(70001);
  BOOST_TEST(in.tellg() == 0);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    got.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (got.size() % 3 == 0 && in.good()) {
      // Peeking and putting back across whatever border lies here.
      const int next = in.get();
      if (next != std::char_traits<char>::eof()) in.putback(static_cast<char>(next));
      BOOST_REQUIRE(in.good());
      BOOST_REQUIRE(in.tellg() == static_cast<std::streamoff>(got.size()));
    }
  }
  writer.join();
  BOOST_TEST((got == text));
}

BOOST_AUTO_TEST_CASE(a_byte_order_mark_is_read_and_put_back_across_blocks) {
  // The first block ends right after the mark's first byte, so readBOM puts
  // bytes back over the border between two blocks.
  const std::string filler(corvane::BytePipe::kBytesPerBlock - 1, 'a');
  const std::string starts[] = {"\xEF" "x", "\xEF\xBB" "x", "\xEF\xBB\xBF" "x"};
  for (const std::string& start : starts) {
    corvane::BytePipe pipe;
    std::thread writer([&] {
      std::ostream out(&pipe.writer());
      out << filler << start;
      pipe.writer().close();
    });
    std::istream in(&pipe.reader());
    std::string skipped(filler.size(), '\0');
    in.read(&skipped[0], static_cast<std::streamsize>(skipped.size()));
    const bool mark = readBOM(in);
    BOOST_TEST(mark == (start.size() == 4));
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    BOOST_TEST(sieve::hex(rest) == sieve::hex(mark ? std::string("x") : start));
    writer.join();
  }
}

BOOST_AUTO_TEST_CASE(an_empty_stream_ends_at_once_and_a_reader_may_give_up) {
  corvane::BytePipe empty;
  empty.writer().close();
  std::istream in(&empty.reader());
  BOOST_TEST(in.get() == std::char_traits<char>::eof());

  // A writer whose reader gives up half way never waits: the rest it writes
  // is dropped, and it ends.
  const std::string text = mixedText(4 << 20, 3);
  corvane::BytePipe pipe;
  std::thread writer = writeInPieces(pipe, text, 4);
  std::istream reader(&pipe.reader());
  std::string start(1000, '\0');
  reader.read(&start[0], 1000);
  BOOST_TEST((start == text.substr(0, 1000)));
  pipe.reader().abandon();
  writer.join();
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(FilterPipelines)

// The pipeline gives what the chain gives stage after stage, for texts from
// empty to many blocks long, whether the calling thread runs the last stage
// or reads its output.
BOOST_AUTO_TEST_CASE(a_pipeline_writes_what_the_chain_writes) {
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(5000), std::size_t(2 << 20)}) {
    std::string text = mixedText(size, static_cast<unsigned>(size) + 7);
    const std::string expected = sieve::runChain(englishChain(), text);

    std::istringstream input(text);
    std::ostringstream output;
    corvane::runFilterPipeline(englishChain(), *input.rdbuf(), *output.rdbuf());
    BOOST_TEST(sieve::hex(output.str().substr(0, 64)) == sieve::hex(expected.substr(0, 64)), "size " << size);
    BOOST_TEST((output.str() == expected), "size " << size);

    std::istringstream again(text);
    std::string consumed;
    corvane::runFilterPipeline(englishChain(), *again.rdbuf(), [&](std::istream& in) {
      consumed.assign(std::istreambuf_iterator<char>(in), {});
    });
    BOOST_TEST((consumed == expected), "size " << size);
  }
}

// A stage that throws ends the pipeline without leaving a thread waiting;
// the earliest stage's error comes out, before the consumer's.
BOOST_AUTO_TEST_CASE(the_earliest_error_comes_out) {
  const std::string text = mixedText(1 << 20, 9);
  struct Case {
    const char* name;
    sieve::Chain chain;
    bool consumerFails;
    const char* expected;
  };
  const Case cases[] = {
      {"first stage", {std::make_shared<FailingFilter>("first"), std::make_shared<SpaceFilter>()}, false, "first"},
      {"last stage", {std::make_shared<SpaceFilter>(), std::make_shared<FailingFilter>("last")}, false, "last"},
      {"two stages",
       {std::make_shared<FailingFilter>("early"), std::make_shared<SpaceFilter>(),
        std::make_shared<FailingFilter>("late")},
       false, "early"},
      {"consumer", {std::make_shared<SpaceFilter>()}, true, "consumer"},
      {"stage before consumer", {std::make_shared<FailingFilter>("stage")}, true, "stage"},
  };
  for (const Case& c : cases) {
    for (const bool consume : {false, true}) {
      if (c.consumerFails && !consume) continue;
      std::istringstream input(text);
      std::ostringstream output;
      try {
        if (consume) {
          corvane::runFilterPipeline(c.chain, *input.rdbuf(), [&](std::istream& in) {
            in.get();
            if (c.consumerFails) throw std::runtime_error("consumer");
            output << in.rdbuf();
          });
        } else {
          corvane::runFilterPipeline(c.chain, *input.rdbuf(), *output.rdbuf());
        }
        BOOST_ERROR(c.name << ": no error");
      } catch (const std::runtime_error& e) {
        BOOST_TEST(std::string(e.what()) == c.expected, c.name << (consume ? ", consumed" : ""));
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
