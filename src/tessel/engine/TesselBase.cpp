#include "tessel/engine/TesselBase.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <utility>


#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "platform/PageRelease.h"
#include "platform/TextOutputFile.h"
#include "streamfilters/CharacterFilter.h"
#include "streamfilters/ChineseFilter.h"
#include "streamfilters/DropFilter.h"
#include "streamfilters/EncodingConverter.h"
#include "streamfilters/ErrorPrinters.h"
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
#include "tessel/engine/TesselWriter.h"
#include "tessel/engine/WordCounter.h"
#include "tessel/engine/WordFilter.h"
#include "text/Utf8Stream.h"
#include "utils/SelectValidator.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"
#include "utils/Timer.h"

namespace {

const int kPeriodCount = 6;
const int kSectionSizeThreshold = 100000000;

// Collects what is written into a string the way a text-mode file stores it:
// every line feed becomes CR LF. Reading that back line by line, with one
// trailing CR dropped per line, gives exactly the lines of a converted text
// that went out to a text-mode file and came back.
class TextModeSink : public std::streambuf {
 public:
  explicit TextModeSink(std::string& target) : target(target) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const char* end = s + n;
    while (s < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
      if (lineEnd == nullptr) {
        target.append(s, end);
        break;
      }
      target.append(s, lineEnd);
      target.append("\r\n");
      s = lineEnd + 1;
    }
    return n;
  }

 private:
  std::string& target;
};

// Reads a string in place, without a copy; seekable, as the sentence filter
// needs its input to be.
class StringSource : public std::streambuf {
 public:
  explicit StringSource(std::string& text) {
    char* begin = text.empty() ? nullptr : &text[0];
    setg(begin, begin, begin + text.size());
  }

 protected:
  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override {
    if ((which & std::ios::in) == 0) {
      return pos_type(off_type(-1));
    }
    off_type base = direction == std::ios::beg ? 0 : direction == std::ios::cur ? gptr() - eback() : egptr() - eback();
    off_type target = base + offset;
    if (target < 0 || target > egptr() - eback()) {
      return pos_type(off_type(-1));
    }
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }

  pos_type seekpos(pos_type position, std::ios::openmode which) override {
    return seekoff(off_type(position), std::ios::beg, which);
  }
};

// Reads a text for the last time: as reading moves on, the pages it has
// passed are handed back to the system (their bytes then read as zeros), so
// the text does not hold its memory while the counts made from it grow.
// Strictly forward; the text is to be discarded afterwards.
class SpentSource : public std::streambuf {
 public:
  explicit SpentSource(std::string& text)
      : end(text.empty() ? nullptr : &text[0] + text.size()),
        released(text.empty() ? nullptr : &text[0]) {
    setg(released, released, released);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) {
      return traits_type::to_int_type(*gptr());
    }
    char* from = egptr();
    release(from);
    if (from == end) {
      return traits_type::eof();
    }
    char* to = from + std::min<std::ptrdiff_t>(kWindow, end - from);
    setg(from, from, to);
    return traits_type::to_int_type(*from);
  }

 private:
  static constexpr std::ptrdiff_t kWindow = 4 << 20;

  // Gives back the whole pages between what was released before and point.
  void release(char* point) {
    if (released != nullptr && platform::releasePages(released, point) == point) released = point;
  }

  char* const end;
  char* released;
};

// Appends what is written to a string, which the caller may have sized
// beforehand: no stream buffer doubling and copying as the text grows.
class StringSink : public std::streambuf {
 public:
  explicit StringSink(std::string& target) : target(target) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      target.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    target.append(s, static_cast<std::size_t>(n));
    return n;
  }

  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override {
    if (offset == 0 && direction == std::ios::cur && (which & std::ios::out) != 0) {
      return pos_type(static_cast<off_type>(target.size()));
    }
    return pos_type(off_type(-1));
  }

 private:
  std::string& target;
};

// Reads a list file whole as UTF-8; an input or output error on the way is
// tagged with what the list is for and its path.
template <class Build>
void readListFile(const std::string& fileName, const char* description, Build build) {
  try {
    std::stringstream list;
    toUtf8Stream(fileName, list);
    build(list);
  } catch (io_error& e) {
    e << err_file_description(description) << err_filename(fileName);
    throw;
  }
}

}  // namespace

TesselBase::TesselBase() : tracker(kPeriodCount), storage(false, 0) {}

TesselBase::~TesselBase() {}

bool TesselBase::processFile(std::string fileName) {
  try {
    Timer timer;
    tracker.reset();
    tracker.setPeriodCount(kPeriodCount);
    std::string baseName = dropExtention(fileName);
    storage = TextStorage(true, kSectionSizeThreshold);
    lastCount = false;
    sections.clear();
    filters.clear();

    handleFile(fileName, baseName);

    tracker.finish();
    if (isCancelled()) {
      CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
      return false;
    }
    CORVANE_LOG(LOG_INFO, "The program processed the file in " << timer.secondsPassed() / 60.0 << " minutes.");
    return true;
  } catch (interrupt_exception&) {
    CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
  } catch (invalid_argument_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
  } catch (exception_base& e) {
    std::cerr << boost::diagnostic_information(e) << std::endl;
    CORVANE_LOG(LOG_ERROR, "Unexpected exception " << e.what());
    CORVANE_LOG(LOG_ERROR, "File " << fileName << " was not processed!");
  } catch (std::exception& e) {
    std::cerr << "Exception: " << e.what() << std::endl;
    CORVANE_LOG(LOG_ERROR, "Unexpected exception: " << e.what());
    CORVANE_LOG(LOG_ERROR, "File " << fileName << " was not processed!");
  } catch (...) {
    std::cerr << "Unknown exception." << std::endl;
    CORVANE_LOG(LOG_ERROR, "Unexpected exception.");
    CORVANE_LOG(LOG_ERROR, "File " << fileName << " was not processed!");
  }
  return false;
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
  tracker.advance();
}

void TesselBase::logConfig() { ::logConfig(config); }

void TesselBase::readSelectList() {
  CORVANE_ASSERT(config.doSelect);
  readListFile(config.selectFile, "select list", [this](std::istream& list) { parseSections(list, sections); });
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

void TesselBase::initSections(std::string fileName) {
  CORVANE_LOG(LOG_PROGRESS, "Reading text file.");
  std::ifstream in(fileName, std::ios::in | std::ios::binary);
  std::string encoding = getEncoding(in, true);
  if (encoding.empty()) {
    BOOST_THROW_EXCEPTION(unknown_encoding_error() << err_file_description("text") << err_filename(fileName));
  }
  if (encoding == "ASCII" || encoding == "UTF-8") {
    storage.addText(in);
    return;
  }
  // Other encodings are converted in memory; an unconvertible byte becomes
  // a space and is counted.
  EncodingConverter converter(encoding, "UTF-8", " ");
  std::string converted;
  {
    TextModeSink sink(converted);
    std::ostream out(&sink);
    converter.filter(in, out);
  }
  in.close();
  if (converter.getErrorCount() > 0) {
    CORVANE_LOG(LOG_WARNING, "File contains invalid character(s) in " << encoding << " encoding. ");
    CORVANE_LOG(LOG_WARNING, converter.getErrorCount() << " invalid characters found.");
  }
  StringSource source(converted);
  std::istream text(&source);
  storage.addText(text);
}

void TesselBase::initFilters() {
  filters.clear();
  unicodeFilter = std::make_shared<UnicodeFilter>(" ");
  filters.push_back(unicodeFilter);
  if (config.filterHtml) {
    filters.push_back(std::make_shared<HtmlFilter>());
  }
  if (config.filterCharacters) {
    readListFile(config.characterFile, "character filter", [this](std::istream& list) {
      filters.push_back(std::make_shared<CharacterFilter>(list, ""));
    });
  }
  if (config.doReplace) {
    try {
      readListFile(config.replaceFile, "replacement list", [this](std::istream& list) {
        filters.push_back(std::make_shared<ReplaceFilter>(list, "->"));
      });
    } catch (InputFormatException& e) {
      CORVANE_LOG(LOG_ERROR, "There was a problem reading " << config.replaceFile);
      for (int i = 0; i < e.getErrorCount(); ++i) {
        CORVANE_LOG(LOG_ERROR, e.getErrorMessage(i) << " Line " << e.getLineNumber(i) << ": '" << e.getLineText(i)
                                                    << "'");
      }
      BOOST_THROW_EXCEPTION(io_error("Reading failed."));
    }
  }
  if (config.chineseFilter) {
    filters.push_back(std::make_shared<ChineseFilter>());
  }
  if (config.linkUntilSentenceEnd) {
    filters.push_back(std::make_shared<SentenceFilter>(SENTENCE_MARK));
  }
  filters.push_back(std::make_shared<WordFilter>());
  if (config.filterEngEndings) {
    filters.push_back(std::make_shared<EnglishFilter>(config.filterEngIsEnding, true, true, true, true, true));
  } else if (config.filterEngIsEnding) {
    filters.push_back(std::make_shared<EnglishFilter>(true, false, false, false, false, false));
  }
  if (config.removePunct) {
    if (config.keepCompounds) {
      filters.push_back(std::make_shared<PunctuationFilter>());
    } else if (config.seperateCompounds) {
      filters.push_back(std::make_shared<PunctuationFilter>(" "));
    } else {
      filters.push_back(std::make_shared<PunctuationFilter>(""));
    }
  }
  if (config.doDrop && config.doInclude) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("Drop and include operations are not supported at the same time."));
  }
  dropFilter.reset();
  bool dropDigitWords = !config.includeNumbers;
  if (config.doDrop) {
    readListFile(config.dropFile, "drop list", [this, dropDigitWords](std::istream& list) {
      dropFilter = std::make_shared<DropFilter>(list, false, dropDigitWords);
    });
  } else if (config.doInclude) {
    readListFile(config.includeFile, "include list", [this, dropDigitWords](std::istream& list) {
      dropFilter = std::make_shared<DropFilter>(list, true, dropDigitWords);
    });
  } else if (dropDigitWords) {
    dropFilter = std::make_shared<DropFilter>(true);
  }
  if (dropFilter) {
    filters.push_back(dropFilter);
  }
  if (config.porter) {
    filters.push_back(std::make_shared<PorterFilter>());
  }
  filters.push_back(std::make_shared<SpaceFilter>());
}

void TesselBase::filterText() {
  CORVANE_LOG(LOG_PROGRESS, "Filtering text.");
  storage.requestAll();
  // Each stage reads its predecessor's output and writes into the buffer
  // the stage before that has finished with, so a part costs two buffers
  // however long the chain, and they are sized once instead of doubling.
  std::string current;
  std::string next;
  while (storage.isValid()) {
    checkStatus();
    // The part moves into the chain and its result moves back: the store
    // holds no second copy meanwhile.
    current.clear();
    current.swap(storage.currentText());
    // Each buffer is sized once per part, with room for the stages that
    // lengthen the text: a buffer reused keeps its pages, where a fresh one
    // would fault them in again.
    const std::size_t room = current.size() + current.size() / 2 + 64;
    for (const std::shared_ptr<StreamFilter>& filter : filters) {
      checkStatus();
      next.clear();
      const std::size_t needed = current.size() + current.size() / 8 + 64;
      if (next.capacity() < needed) next.reserve(std::max(needed, room));
      {
        StringSource source(current);
        std::istream in(&source);
        StringSink sink(next);
        std::ostream out(&sink);
        filter->filter(in, out);
      }
      current.swap(next);
    }
    storage.currentText().swap(current);
    // The other buffer holds every page a stage wrote to it; kept for the
    // next part, it would stand beside this part's result.
    std::string().swap(next);
    storage.next();
  }
}

void TesselBase::writeClean(std::string baseName) {
  storage.requestAll();
  writeCleanFile(baseName + "_clean.txt");
}

void TesselBase::writeCleanSections(std::string baseName, std::vector<std::shared_ptr<SelectValidator>>& sections) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    checkStatus();
    storage.select(*sections[i]);
    writeCleanFile(baseName + "_" + indexToStrId(static_cast<int>(i)) + "_clean.txt");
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
  WordCounter counter;
  while (storage.isValid()) {
    // On the last count the text is read once more and dropped, so its
    // memory can go as it is read.
    StringSource source(storage.currentText());
    SpentSource spent(storage.currentText());
    std::istream part(lastCount ? static_cast<std::streambuf*>(&spent) : &source);
    counter.count(part, config);
    storage.next();
  }
  if (lastCount) {
    // Nothing reads the text again; the counts and the writer's buffers take
    // its place.
    storage = TextStorage(true, kSectionSizeThreshold);
  }
  checkStatus();
  writer->write(counter.getGraph(), suffix);
  checkStatus();
  tracker.advance();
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
