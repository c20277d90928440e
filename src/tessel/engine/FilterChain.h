// Tessel's filter chain for one input file: the stages the configuration asks
// for, in their one fixed order, built with the list files they read; and the
// run of a text through them between two reused buffers.
#ifndef CORVANE_TESSEL_ENGINE_FILTERCHAIN_H
#define CORVANE_TESSEL_ENGINE_FILTERCHAIN_H

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "tessel/engine/TesselConfig.h"

class DropFilter;
class StreamFilter;
class TextSectionReader;
class UnicodeFilter;

class FilterChain {
 public:
  typedef std::vector<std::shared_ptr<StreamFilter>> Stages;

  // Builds the chain: Unicode clean-up; the optional HTML, character,
  // replacement and Chinese filters; sentence marks; word forms (word
  // normalisation, English endings, punctuation); word selection (drop or
  // include list, words with digits); stemming; spaces. Throws the io_error
  // of a list that cannot be read, tagged with what the list is for and its
  // path; io_error "Reading failed." after logging replacement rules with
  // errors; invalid_argument_error when a drop and an include list are both
  // asked for (only once the character and replacement lists have been read).
  explicit FilterChain(const TesselConfig& config);

  const Stages& stages() const { return stages_; }
  // The first stage, whose error count tells of invalid UTF-8.
  const std::shared_ptr<UnicodeFilter>& unicodeFilter() const { return unicode_; }
  // The drop or include filter, when there is one: the include list names
  // the columns of the section matrix.
  const std::shared_ptr<DropFilter>& dropFilter() const { return drop_; }

  // Runs `text` through every stage; the result replaces it. Where the
  // process may use more than one processor and the text is long enough to
  // pay for starting them, the stages run at the same time, each on a thread
  // of its own, connected by small pipes, and no stage's whole output is
  // held but the last one's, and the input gives its memory back as it is
  // read; on a single processor, and for a short text (a section of a few
  // paragraphs), they run one after the other between two buffers, each
  // reused from stage to stage. Either way the result is the same.
  // `beforeStage` runs once per stage, all before the run starts, and may
  // throw to stop it.
  static void run(const Stages& stages, std::string& text, const std::function<void()>& beforeStage);

  // The same with the result read by `consume` on the calling thread while
  // the stages write it, instead of kept: `text` is left empty.
  static void run(const Stages& stages, std::string& text, const std::function<void()>& beforeStage,
                  const std::function<void(std::istream&)>& consume);

  // The same for the current section of a text read as a stream, which is
  // then never held whole: a section longer than a short one runs through
  // the pipeline as it is read, a short one as the text above would. The
  // section is read to its end. Only where runsAsStream says so.
  static void run(const Stages& stages, TextSectionReader& section, const std::function<void()>& beforeStage,
                  const std::function<void(std::istream&)>& consume);

  // Whether a text may be read as a stream: its long sections then always
  // take the pipeline, which pays only where other processors are free.
  static bool runsAsStream();

 private:
  void addCleaning();
  void addSentenceMarks();
  void addWordForms();
  void addWordSelection();
  void addStemmingAndSpacing();

  const TesselConfig& config;
  Stages stages_;
  std::shared_ptr<UnicodeFilter> unicode_;
  std::shared_ptr<DropFilter> drop_;
};

#endif
