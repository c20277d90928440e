// A text read as a stream of the sections a TextStorage that splits on empty
// lines holds, one section at a time, so that a text counted once as a whole
// is never held whole: every line ends in "\n", one trailing CR of a line is
// dropped, a line that begins with "@@" opens a section and is left out, and
// an empty line ends a section that already holds more than the threshold.
// The sections' labels are not kept.
#ifndef CORVANE_TESSEL_ENGINE_TEXTSECTIONREADER_H
#define CORVANE_TESSEL_ENGINE_TEXTSECTIONREADER_H

#include <cstddef>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

class TextSectionReader : public std::streambuf {
 public:
  // Reads `in` from where it stands; `in` must outlive the reader. A read
  // that fails is thrown as rethrowReadFailure tags it, with fileName as the
  // "text file", as a stored text's reading throws it.
  TextSectionReader(std::istream& in, std::size_t sectionSizeThreshold, std::string fileName);

  TextSectionReader(const TextSectionReader&) = delete;
  TextSectionReader& operator=(const TextSectionReader&) = delete;

  // Moves to the next section, the first call to the first one (a text has
  // at least one). What is left unread of the section before is skipped.
  // False when no section is left.
  bool nextSection();

  // Reads the current section ahead until `bytes` of it wait to be read or
  // it has ended: true when it ends before that many bytes.
  bool endsWithin(std::size_t bytes);
  // Takes what is left of the current section, which endsWithin has told
  // ends within the bytes read ahead; the section is then read to its end.
  std::string takeRest();

 protected:
  // The current section's bytes; its end is the stream's end.
  int_type underflow() override;

 private:
  // Appends the section's next bytes to `ahead` until it holds `want`
  // bytes or the section has ended.
  void produce(std::size_t want);
  // The steps of produce: the start of a line, once `raw` shows its first
  // two bytes (or the input's end); the rest of a line of text; a label
  // line, which is skipped; an empty line.
  void startLine();
  void copyLine();
  void skipLabel();
  void emptyLine();
  void endSection(bool nextFollows);
  // Reads more of the input after the unconsumed bytes of `raw`, which are
  // moved to its front. False at the input's end.
  bool refill();

  std::streambuf* input;
  const std::size_t threshold;
  const std::string fileName;

  // The input read and not yet taken: [rawBegin, rawEnd) of raw, which
  // holds rawSize bytes (uninitialised until read).
  std::unique_ptr<char[]> raw;
  std::size_t rawSize = 0;
  std::size_t rawBegin = 0;
  std::size_t rawEnd = 0;
  bool inputEnded = false;

  // The section's bytes made and not yet read: the get area lies in it.
  std::string ahead;
  // Bytes of the current section made so far.
  std::size_t filled = 0;
  bool started = false;
  bool atLineStart = true;
  bool inLabel = false;
  // No line is left: the input ended, after a line feed or inside a line.
  bool finished = false;
  bool sectionEnded = false;
  bool nextFollows = false;
};

#endif
