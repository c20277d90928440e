#include "tessel/engine/FilterChain.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include <boost/throw_exception.hpp>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/PageRelease.h"
#include "platform/Processors.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/ChineseFilter.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/FilterPipeline.h"
#include "streamfilters/HtmlFilter.h"
#include "streamfilters/InputFormatException.h"
#include "streamfilters/ReplaceFilter.h"
#include "streamfilters/SentenceFilter.h"
#include "streamfilters/SpaceFilter.h"
#include "streamfilters/StreamFilter.h"
#include "streamfilters/UnicodeFilter.h"
#include "tessel/engine/EnglishFilter.h"
#include "tessel/engine/PorterFilter.h"
#include "tessel/engine/PunctuationFilter.h"
#include "tessel/engine/TextSectionReader.h"
#include "tessel/engine/WordFilter.h"
#include "text/EngineErrors.h"
#include "text/StringSink.h"
#include "text/StringSource.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/SentenceMark.h"

namespace {

// Logs the errors of the replacement rules, one line each, the first hundred
// of them: a text given as the rule list must not flood the logs.
void logRuleErrors(const std::string& fileName, const InputFormatException& errors) {
  CORVANE_LOG(LOG_ERROR, "There was a problem reading " << fileName);
  logLineErrors(errors, '\'');
}

}  // namespace

FilterChain::FilterChain(const TesselConfig& config) : config(config) {
  addCleaning();
  addSentenceMarks();
  addWordForms();
  addWordSelection();
  addStemmingAndSpacing();
}

// Unicode clean-up first, then what removes or rewrites whole stretches of
// text before words are found.
void FilterChain::addCleaning() {
  // An invalid sequence becomes a space and is counted.
  unicode_ = std::make_shared<UnicodeFilter>(" ");
  stages_.push_back(unicode_);
  if (config.filterHtml) stages_.push_back(std::make_shared<HtmlFilter>());
  if (config.filterCharacters) {
    readUtf8File(config.characterFile, "character filter", [this](std::istream& list) {
      // Listed characters are deleted, not replaced.
      stages_.push_back(std::make_shared<CharacterFilter>(list, ""));
    });
  }
  if (config.doReplace) {
    try {
      readUtf8File(config.replaceFile, "replacement list", [this](std::istream& list) {
        stages_.push_back(std::make_shared<ReplaceFilter>(list, "->"));
      });
    } catch (InputFormatException& e) {
      logRuleErrors(config.replaceFile, e);
      BOOST_THROW_EXCEPTION(io_error("Reading failed."));
    }
  }
  if (config.chineseFilter) stages_.push_back(std::make_shared<ChineseFilter>());
}

void FilterChain::addSentenceMarks() {
  if (config.linkUntilSentenceEnd) stages_.push_back(std::make_shared<SentenceFilter>(SENTENCE_MARK));
}

void FilterChain::addWordForms() {
  stages_.push_back(std::make_shared<WordFilter>());

  EnglishFilter::Endings endings;
  endings.is = config.filterEngIsEnding;
  if (config.filterEngEndings) {
    endings.am = endings.are = endings.will = endings.would = endings.negation = true;
  }
  if (config.filterEngEndings || config.filterEngIsEnding) {
    stages_.push_back(std::make_shared<EnglishFilter>(endings));
  }

  if (config.removePunct) {
    PunctuationFilter::Compounds compounds = PunctuationFilter::Compounds::Combine;
    if (config.keepCompounds) {
      compounds = PunctuationFilter::Compounds::Keep;
    } else if (config.seperateCompounds) {
      compounds = PunctuationFilter::Compounds::Separate;
    }
    stages_.push_back(std::make_shared<PunctuationFilter>(compounds));
  }
}

void FilterChain::addWordSelection() {
  if (config.doDrop && config.doInclude) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Drop and include operations are not supported at the same time."));
  }
  const bool dropDigitWords = !config.includeNumbers;
  if (config.doDrop) {
    readUtf8File(config.dropFile, "drop list", [this, dropDigitWords](std::istream& list) {
      drop_ = std::make_shared<DropFilter>(list, false, dropDigitWords);
    });
  } else if (config.doInclude) {
    readUtf8File(config.includeFile, "include list", [this, dropDigitWords](std::istream& list) {
      drop_ = std::make_shared<DropFilter>(list, true, dropDigitWords);
    });
  } else if (dropDigitWords) {
    drop_ = std::make_shared<DropFilter>(true);
  }
  if (drop_) stages_.push_back(drop_);
}

void FilterChain::addStemmingAndSpacing() {
  if (config.porter) stages_.push_back(std::make_shared<PorterFilter>());
  stages_.push_back(std::make_shared<SpaceFilter>());
}

namespace {

// Runs the stages one after the other between two buffers: with a single
// processor, threads would only take turns on it and pay for the pipes, and
// a short text does not pay for starting them (kPipelineMinimum). Each
// buffer is sized once, with room for the stages that lengthen the text, and
// reused by every other stage: a buffer that keeps its pages is not faulted
// in again.
void runInTurn(const FilterChain::Stages& stages, std::string& text) {
  const std::size_t room = text.size() + text.size() / 2 + 64;
  std::string next;
  for (const std::shared_ptr<StreamFilter>& stage : stages) {
    next.clear();
    const std::size_t needed = text.size() + text.size() / 8 + 64;
    if (next.capacity() < needed) next.reserve(std::max(needed, room));
    {
      corvane::StringInput in(text);
      corvane::StringOutput out(next);
      stage->filter(in, out);
    }
    text.swap(next);
  }
}

// Below this many bytes a text runs through the stages in turn even where
// other processors are free. Starting the pipeline costs a thread per stage
// and fresh blocks for every pipe between them, some 150 microseconds with
// the default chain, paid anew for every text: a text of many short
// sections (a paragraph each, as dated texts get them) ran many times
// slower on all processors than on one. Timed with the default chain on
// pieces of the King James text, the pipeline lost clearly at 256 KB a
// piece, broke even near 512 KB and won from 1 MB on (a piece that fits the
// caches runs in turn faster per byte than a whole text does).
const std::size_t kPipelineMinimum = std::size_t(1) << 19;

bool stagesInTurn(const std::string& text) {
  return text.size() < kPipelineMinimum || !FilterChain::runsAsStream();
}

}  // namespace

void FilterChain::run(const Stages& stages, std::string& text, const std::function<void()>& beforeStage) {
  for (std::size_t i = 0; i < stages.size(); ++i) beforeStage();
  if (stagesInTurn(text)) {
    runInTurn(stages, text);
    return;
  }
  // Room for the stages that lengthen the text costs address space only, as
  // long as no stage writes there; appending never has to copy the result.
  std::string result;
  result.reserve(text.size() + text.size() / 2 + 64);
  platform::adviseHugePages(result.data(), result.capacity());
  {
    corvane::SpentStringSource source(text);
    corvane::StringSink sink(result);
    corvane::runFilterPipeline(stages, source, sink);
  }
  text.swap(result);
}

void FilterChain::run(const Stages& stages, std::string& text, const std::function<void()>& beforeStage,
                      const std::function<void(std::istream&)>& consume) {
  for (std::size_t i = 0; i < stages.size(); ++i) beforeStage();
  if (stagesInTurn(text)) {
    runInTurn(stages, text);
    {
      corvane::SpentStringInput in(text);
      consume(in);
    }
    std::string().swap(text);
    return;
  }
  {
    corvane::SpentStringSource source(text);
    corvane::runFilterPipeline(stages, source, consume);
  }
  std::string().swap(text);
}

void FilterChain::run(const Stages& stages, TextSectionReader& section, const std::function<void()>& beforeStage,
                      const std::function<void(std::istream&)>& consume) {
  if (section.endsWithin(kPipelineMinimum)) {
    std::string text = section.takeRest();
    run(stages, text, beforeStage, consume);
    return;
  }
  for (std::size_t i = 0; i < stages.size(); ++i) beforeStage();
  // The first stage's first reads find the bytes read ahead: a failure to
  // read the text comes later, from inside the pipeline, which passes it on.
  corvane::runFilterPipeline(stages, section, consume);
}

bool FilterChain::runsAsStream() { return platform::usableProcessors() >= 2; }
