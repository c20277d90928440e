#include "namefind/engine/NamefindBase.h"

#include <exception>
#include <fstream>
#include <istream>
#include <ostream>

#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "namefind/engine/NounListWriter.h"
#include "namefind/engine/NounSearch.h"
#include "platform/FileIdentity.h"
#include "platform/TextOutputFile.h"
#include "streamfilters/ErrorPrinters.h"
#include "text/StringSink.h"
#include "text/StringSource.h"
#include "text/Utf8Stream.h"
#include "utils/StreamFunc.h"

namespace {

const char* const kInputDescription = "input text";
const char* const kListDescription = "output list";
const char* const kReplacementDescription = "output replace";

// An output that names a file already in use by this run would destroy it
// before it is read or while it is written.
void refuseOverwrite(const std::string& output, const std::string& description, const std::string& other,
                     const std::string& otherName) {
  if (output.empty() || other.empty() || !platform::sameFile(output, other)) return;
  BOOST_THROW_EXCEPTION(io_error("The output would overwrite the " + otherName + ".")
                        << err_file_description(description) << err_filename(output));
}

}  // namespace

NamefindBase::NamefindBase() {}

NamefindBase::~NamefindBase() {}

bool NamefindBase::run(std::string inputPath, std::string listPath, std::string replacementPath) {
  logFiles(inputPath, listPath, replacementPath);
  setProgress(0.01);
  try {
    std::ifstream input(inputPath, std::ios::in | std::ios::binary);
    checkOpenedFile(input, inputPath, kInputDescription);
    refuseOverwrite(listPath, kListDescription, inputPath, "input file");
    refuseOverwrite(replacementPath, kReplacementDescription, inputPath, "input file");
    TextStorage text = readInput(input);

    platform::TextOutputFile list;
    platform::TextOutputFile replacement;
    if (!listPath.empty()) openOutput(list, listPath, kListDescription);
    if (!replacementPath.empty()) {
      // The list exists by now, so any spelling of its name is recognised.
      refuseOverwrite(replacementPath, kReplacementDescription, listPath, "output list");
      openOutput(replacement, replacementPath, kReplacementDescription);
    }

    dictionary.reset(new NounDictionary());
    searchSections(text, *dictionary, [this] { checkStatus(); });

    if (list.is_open()) {
      writeList(list);
      closeOutput(list, listPath, kListDescription);
    }
    if (replacement.is_open()) {
      writeReplacement(replacement);
      closeOutput(replacement, replacementPath, kReplacementDescription);
    }
    return true;
  } catch (const interrupt_exception&) {
    CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
  } catch (const exception_base& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (const std::exception& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  }
  return false;
}

void NamefindBase::logFiles(const std::string& inputPath, const std::string& listPath,
                            const std::string& replacementPath) {
  CORVANE_LOG(LOG_CONFIG, "Input file: " << inputPath);
  if (!listPath.empty()) CORVANE_LOG(LOG_CONFIG, "Output list file: " << listPath);
  if (!replacementPath.empty()) CORVANE_LOG(LOG_CONFIG, "Output replacement file: " << replacementPath);
}

TextStorage NamefindBase::readInput(std::istream& input) {
  std::string utf8;
  {
    corvane::StringSink sink(utf8);
    std::ostream out(&sink);
    toUtf8Stream(input, out);
  }
  corvane::StringSource source(utf8);
  std::istream text(&source);
  return readSections(text);
}

void NamefindBase::openOutput(platform::TextOutputFile& out, const std::string& path,
                              const std::string& description) {
  out.open(path);
  checkOpenedFile(out, path, description);
}

void NamefindBase::closeOutput(platform::TextOutputFile& out, const std::string& path,
                               const std::string& description) {
  out.close();
  checkWrittenFile(out, path, description);
}

void NamefindBase::checkStatus() {
  if (isCancelled()) BOOST_THROW_EXCEPTION(interrupt_exception());
}

void NamefindBase::writeList(std::ostream& out) {
  if (dictionary) writeNounList(out, *dictionary);
}

void NamefindBase::writeReplacement(std::ostream& out) {
  if (!dictionary) return;
  for (const std::string& noun : writeReplacementList(out, *dictionary)) {
    CORVANE_LOG(LOG_WARNING, "Proper noun left out of the replacement list, since \""
                                 << kRuleSeparator << "\" separates the sides of a rule: " << noun);
  }
}
