#include "tessel/engine/TesselBase.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <utility>

#include <boost/throw_exception.hpp>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "platform/TextOutputFile.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/ErrorPrinters.h"
#include "streamfilters/UnicodeFilter.h"
#include "tessel/engine/FilterChain.h"
#include "tessel/engine/FrequencyMinimums.h"
#include "tessel/engine/PairBudget.h"
#include "tessel/engine/TesselWriter.h"
#include "tessel/engine/TextSectionReader.h"
#include "tessel/engine/WordCounter.h"
#include "text/EncodedInput.h"
#include "text/EngineErrors.h"
#include "text/StringSink.h"
#include "text/StringSource.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/SelectValidator.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"
#include "utils/Timer.h"

namespace {

// The periods of a file's progress: its start, reading, filtering, counting
// and writing the whole text, its end, and a last one that finishing the file
// completes. A select list replaces the counting period by one per section.
const int kPeriodCount = 6;

// A section that has grown past this many bytes ends at its next empty line,
// so that one pass of the filter chain holds a bounded piece of a large text
// (with its two working buffers) rather than the whole of it.
const int kSectionSizeThreshold = 100000000;

}  // namespace

// A text read as a stream: the file, its encoding's reader, and its sections.
struct TesselBase::OpenText {
  std::ifstream file;
  std::unique_ptr<corvane::EncodedInput> input;
  std::unique_ptr<TextSectionReader> sections;
};

// Between files the engine holds no text: the store it starts with never
// splits (false, threshold 0) and stays empty; every file gets a fresh,
// splitting one.
TesselBase::TesselBase() : tracker(kPeriodCount), storage(false, 0) {}

TesselBase::~TesselBase() {}

bool TesselBase::processFile(std::string fileName) {
  try {
    Timer timer;
    const std::string baseName = startFile(fileName);
    handleFile(fileName, baseName);
    return finishFile(timer);
  } catch (...) {
    if (!logExpectedError(fileName)) reportUnexpected(fileName, *diagnostics);
  }
  // A failed file leaves its progress unfinished and the outputs written so
  // far on disk; the section matrix, unfinished, stays as it was.
  writer.reset();
  openText.reset();
  return false;
}

std::vector<std::string> TesselBase::outputsOf(const std::string& fileName) {
  const std::string baseName = dropExtention(fileName);
  std::vector<std::string> suffixes;
  if (config.doSelect) {
    std::vector<std::shared_ptr<SelectValidator>> entries;
    try {
      readUtf8File(config.selectFile, "select list", [&](std::istream& list) { parseSections(list, entries); });
    } catch (...) {
      entries.clear();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) suffixes.push_back(indexToStrId(static_cast<int>(i)));
  } else {
    suffixes.push_back("");
  }

  std::vector<std::string> outputs;
  for (const std::string& suffix : suffixes) {
    const std::string unit = TesselWriter::unitName(baseName, suffix);
    if (config.outputClean) outputs.push_back(cleanFileName(unit));
    const std::vector<std::string> files =
        TesselWriter::unitFileNames(unit, config.outputPajek, config.outputStatistics);
    outputs.insert(outputs.end(), files.begin(), files.end());
  }
  if (config.doSelect && config.doInclude && !suffixes.empty()) {
    outputs.push_back(TesselWriter::matrixFileName(baseName));
  }
  return outputs;
}

std::vector<platform::WritePlan::File> TesselBase::settingFiles() const {
  std::vector<platform::WritePlan::File> files;
  auto add = [&files](bool used, const std::string& path, const char* role) {
    if (used && !path.empty()) files.push_back(platform::WritePlan::File{path, role});
  };
  add(config.doSelect, config.selectFile, "select list");
  add(config.doDrop, config.dropFile, "drop list");
  add(config.doInclude, config.includeFile, "include list");
  add(config.doReplace, config.replaceFile, "replacement list");
  add(config.filterCharacters, config.characterFile, "character list");
  return files;
}

std::string TesselBase::startFile(const std::string& fileName) {
  tracker.reset();
  tracker.setPeriodCount(kPeriodCount);
  storage = TextStorage(true, kSectionSizeThreshold);
  lastCount = false;
  countedWhileFiltering.reset();
  fileBudget.reset();
  openText.reset();
  sections.clear();
  filters.clear();
  baseName = dropExtention(fileName);
  return baseName;
}

bool TesselBase::countedOnce() const { return !config.doSelect && !config.outputClean; }

bool TesselBase::finishFile(const Timer& timer) {
  tracker.finish();
  if (isCancelled()) {
    CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
    return false;
  }
  CORVANE_LOG(LOG_INFO, "The program processed the file in " << timer.secondsPassed() / 60.0 << " minutes.");
  return true;
}

void TesselBase::handleFile(const std::string fileName, const std::string baseName) {
  tracker.advance();
  CORVANE_LOG(LOG_INFO, "Text file name: " << fileName);
  logConfig();
  if (!canOpenFile(fileName)) {
    BOOST_THROW_EXCEPTION(file_open_error() << err_file_description("text file") << err_filename(fileName));
  }
  if (config.doSelect) {
    readSelectList();
  }
  checkStatus();
  tracker.advance();
  CORVANE_LOG(LOG_PROGRESS, "Reading text file.");
  initSections(fileName);
  initFilters();
  filterText();
  if (unicodeFilter->getErrorCount() > 0) {
    CORVANE_LOG(LOG_WARNING, "File contains invalid UTF-8 character(s). " << unicodeFilter->getErrorCount()
                                                                          << " characters found.");
  }
  tracker.advance();
  CORVANE_LOG(LOG_PROGRESS, "Finished reading text file.");
  if (config.outputClean) {
    if (config.doSelect) {
      writeCleanSections(baseName, sections);
    } else {
      writeClean(baseName);
    }
    checkStatus();
  }
  checkStatus();
  createWriter(baseName);
  if (config.doSelect) {
    tracker.setPeriodCount(static_cast<int>(sections.size()) + kPeriodCount);
    processSections(sections);
  } else {
    processAll();
  }
  writer->finish();
  tracker.advance();
}

void TesselBase::logConfig() { ::logConfig(config); }

void TesselBase::readSelectList() {
  CORVANE_ASSERT(config.doSelect);
  readUtf8File(config.selectFile, "select list", [this](std::istream& list) { parseSections(list, sections); });
}

bool parseSections(std::istream& list, std::vector<std::shared_ptr<SelectValidator>>& sections) {
  sections.clear();
  std::string word;
  while (list.good()) {
    readWord(list, word);
    if (word.empty()) {
      continue;
    }
    if (word.find('*') == std::string::npos) {
      sections.push_back(std::make_shared<NormalSelectValidator>(word));
      continue;
    }
    // The validator reads its values line by line, so blanks after the
    // specification up to the end of its line hold no value: skip them,
    // or the rest of that line would become an empty first value.
    while (list.good() && (list.peek() == ' ' || list.peek() == '\t' || list.peek() == '\f' ||
                           list.peek() == '\v' || list.peek() == '\r')) {
      list.get();
    }
    if (list.good() && list.peek() == '\n') {
      list.get();
    }
    sections.push_back(std::make_shared<ExactMatchValidator>(word, list));
  }
  return list.good();
}

// The text is read leniently, unlike the lists and settings, which
// toUtf8Stream rejects at the first bad byte: a text with a few broken
// characters is still worth counting. So it takes the two steps of the
// reading path itself. ASCII and UTF-8 are stored as read; the chain's
// Unicode filter replaces their invalid sequences and counts them for the
// warning. Other encodings are converted, each invalid unit becoming a space,
// and the warning for them comes before filtering. A text in ASCII or UTF-8
// that is counted once is not stored but left open, to be read as a stream
// while it is filtered: its sections are the stored text's.
void TesselBase::initSections(std::string fileName) {
  CORVANE_LOG(LOG_PROGRESS, "Reading text file.");
  std::unique_ptr<OpenText> text(new OpenText);
  try {
    openToRead(text->file, fileName, std::ios::in | std::ios::binary);
    // Read on from the bytes that named the encoding: the text may be a pipe.
    text->input.reset(new corvane::EncodedInput(text->file));
    const std::string& encoding = text->input->encoding();
    if (encoding.empty()) {
      BOOST_THROW_EXCEPTION(unknown_encoding_error() << err_file_description("text") << err_filename(fileName));
    }
    if (encoding != "ASCII" && encoding != "UTF-8") {
      storeConvertedText(text->input->text(), encoding);
    } else if (countedOnce() && FilterChain::runsAsStream()) {
      text->sections.reset(new TextSectionReader(text->input->text(), kSectionSizeThreshold, fileName));
      openText = std::move(text);
    } else {
      storage.addText(text->input->text());
    }
  } catch (...) {
    // Part of a text is not the text.
    rethrowReadFailure(fileName, "text file");
  }
}

void TesselBase::storeConvertedText(std::istream& in, const std::string& encoding) {
  // The converted text takes CR LF line ends, as it did when conversion went
  // through a file written in text mode; the store drops one CR per line,
  // so a converted text counts as it always has.
  std::string converted;
  std::size_t replaced = 0;
  {
    corvane::StringOutput out(converted, corvane::StringSink::LineEnds::Crlf);
    replaced = convertToUtf8(in, encoding, out, " ");
  }
  if (replaced > 0) {
    CORVANE_LOG(LOG_WARNING, "File contains invalid character(s) in " << encoding << " encoding. ");
    CORVANE_LOG(LOG_WARNING, replaced << " invalid characters found.");
  }
  corvane::StringInput text(converted);
  storage.addText(text);
}

void TesselBase::initFilters() {
  filters.clear();
  FilterChain chain(config);
  filters = chain.stages();
  unicodeFilter = chain.unicodeFilter();
  dropFilter = chain.dropFilter();
}

void TesselBase::filterText() {
  CORVANE_LOG(LOG_PROGRESS, "Filtering text.");
  // Counted once, for the whole text, and not written out: count it as it
  // leaves the chain.
  if (countedOnce()) countedWhileFiltering = newCounter();
  if (openText) {
    filterStream();
    return;
  }
  storage.requestAll();
  while (storage.isValid()) {
    checkStatus();
    // The part is filtered where it is stored: the store holds no second
    // copy of it meanwhile.
    if (countedWhileFiltering) {
      FilterChain::run(filters, storage.currentText(), [this] { checkStatus(); },
                       [this](std::istream& filtered) { countedWhileFiltering->count(filtered, config); });
    } else {
      FilterChain::run(filters, storage.currentText(), [this] { checkStatus(); });
    }
    storage.next();
  }
}

void TesselBase::filterStream() {
  TextSectionReader& text = *openText->sections;
  while (text.nextSection()) {
    checkStatus();
    FilterChain::run(filters, text, [this] { checkStatus(); },
                     [this](std::istream& filtered) { countedWhileFiltering->count(filtered, config); });
  }
  openText.reset();
}

std::string TesselBase::cleanFileName(const std::string& unitName) { return unitName + "_clean.txt"; }

void TesselBase::writeClean(std::string baseName) {
  storage.requestAll();
  writeCleanFile(cleanFileName(TesselWriter::unitName(baseName, "")));
}

void TesselBase::writeCleanSections(std::string baseName, std::vector<std::shared_ptr<SelectValidator>>& sections) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    checkStatus();
    storage.select(*sections[i]);
    writeCleanFile(cleanFileName(TesselWriter::unitName(baseName, indexToStrId(static_cast<int>(i)))));
  }
}

void TesselBase::writeCleanFile(std::string fileName) {
  platform::TextOutputFile out(fileName, std::ios::out | std::ios::trunc);
  // A file that did not open writes nothing and fails the check below.
  if (out.is_open()) {
    writeBOM(out);
    while (storage.isValid()) {
      storage.read(out);
      out << "\n\n";
      storage.next();
    }
    out.close();
  }
  checkWrittenFile(out, fileName, "");
}

void TesselBase::createWriter(std::string baseName) {
  writer = std::make_shared<TesselWriter>(baseName, config.printBom);
  writer->setOutputs(config.outputPajek, config.outputStatistics);
  writer->setMinimums(config.minWordFreq, config.minPairFreq);
  if (config.doInclude && !sections.empty()) {
    // With doInclude set, initFilters built the include-mode drop filter.
    CORVANE_ASSERT(dropFilter);
    writer->enableMatrix(true, dropFilter->getIncludeList());
  }
}

void TesselBase::processSections(std::vector<std::shared_ptr<SelectValidator>>& sections) {
  CORVANE_LOG(LOG_PROGRESS, "Processing data from selected sections.");
  for (std::size_t i = 0; i < sections.size(); ++i) {
    CORVANE_LOG(LOG_PROGRESS, "Processing data for select option " << i + 1 << ".");
    storage.select(*sections[i]);
    lastCount = i + 1 == sections.size();
    processText(indexToStrId(static_cast<int>(i)));
  }
}

void TesselBase::processAll() {
  CORVANE_LOG(LOG_PROGRESS, "Processing all text.");
  storage.requestAll();
  lastCount = true;
  processText("");
}

void TesselBase::processText(std::string suffix) {
  std::unique_ptr<WordCounter> counter = std::move(countedWhileFiltering);
  if (!counter) {
    counter = newCounter();
    countStoredText(*counter);
  }
  counter->finishCounting();
  checkStatus();
  writer->write(*counter, suffix);
  checkStatus();
  tracker.advance();
}

// The pair counts of every unit keep within the file's memory budget, with
// their run files beside the outputs unless TMPDIR says otherwise. The budget
// is chosen before the first count, where the text's memory is known (held
// whole, or read as a stream) and the threads that filter and count it are
// still to start: the filter stages and the counter's linkers.
std::unique_ptr<WordCounter> TesselBase::newCounter() {
  if (!fileBudget) {
    const unsigned threads = static_cast<unsigned>(filters.size()) + WordCounter::threadsAtMost();
    fileBudget.reset(new PairBudget(PairBudget::of(config, baseName, threads)));
    CORVANE_LOG(LOG_INFO, fileBudget->choice);
    if (fileBudget->raised) CORVANE_LOG(LOG_INFO, fileBudget->raisedLine());
  }
  std::unique_ptr<WordCounter> counter(new WordCounter);
  counter->limitPairMemory(*fileBudget, FrequencyMinimums{config.minWordFreq, config.minPairFreq});
  return counter;
}

void TesselBase::countStoredText(WordCounter& counter) {
  while (storage.isValid()) {
    // On the last count the text is read once more and dropped, so its
    // memory can go as it is read.
    corvane::StringSource source(storage.currentText());
    corvane::SpentStringSource spent(storage.currentText());
    std::istream part(lastCount ? static_cast<std::streambuf*>(&spent) : &source);
    throwWhenBad(part);
    counter.count(part, config);
    storage.next();
  }
  if (lastCount) {
    // Nothing reads the text again; the counts and the writer's buffers take
    // its place.
    storage = TextStorage(true, kSectionSizeThreshold);
  }
}

void TesselBase::checkStatus() {
  if (isCancelled()) {
    BOOST_THROW_EXCEPTION(interrupt_exception());
  }
}

std::string indexToStrId(int id, int maxId) {
  long long value = id >= 0 ? static_cast<long long>(id) + 1 : id;
  long long maximum = maxId >= 0 ? static_cast<long long>(maxId) + 1 : -static_cast<long long>(maxId);
  std::size_t width = 0;
  for (long long rest = maximum; rest > 0; rest /= 10) {
    ++width;
  }
  char buffer[24];
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value);
  std::string digits(buffer, written.ptr);
  std::string text = value < 0 ? "-" : "";
  if (digits.size() < width) {
    text.append(width - digits.size(), '0');
  }
  return text + digits;
}
