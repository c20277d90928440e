/*
 * Carries one job from input file to finished outputs. The run opens and reads the input, has the
 * dictionary learn and search its sections, then writes the wanted lists from that dictionary.
 * Each step reports trouble by throwing, and the single handler in run turns a standard exception
 * into a log entry and a false result. The dictionary outlives the run, so the writers can be
 * called again afterwards on other streams.
 */
#include "namefind/engine/NamefindBase.h"

#include <exception>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "namefind/engine/NounListWriter.h"
#include "namefind/engine/NounSearch.h"
#include "platform/ReplacementSet.h"
#include "platform/TextOutputFile.h"
#include "platform/RunFiles.h"
#include "platform/WritePlan.h"
#include "text/EngineErrors.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"

namespace {

const char* const kInputDescription = "input text";
const char* const kListDescription = "output list";
const char* const kReplacementDescription = "output replace";
// What a refusal calls the input it would destroy.
const char* const kInputRole = "input file";

}  // namespace

NamefindBase::NamefindBase() {}

NamefindBase::~NamefindBase() {}

bool NamefindBase::run(std::string inputPath, std::string listPath, std::string replacementPath) {
  logFiles(inputPath, listPath, replacementPath);
  setProgress(0.01);
  try {
    // Opened once and read from this stream alone: a second open of a pipe
    // would wait for a writer that is gone.
    std::ifstream input;
    // Binary mode hands the bytes over without line-end translation. The input is opened before
    // any output, so an unusable path ends the run while existing output files are still
    // untouched.
    openToRead(input, inputPath, std::ios::in | std::ios::binary);
    checkOpenedFile(input, inputPath, kInputDescription);
    refuseOverwrites(inputPath, listPath, replacementPath);
    TextStorage text = readInput(input, inputPath);

    // The list and the replacement list take their places together.
    platform::ReplacementSet outputs;
    platform::TextOutputFile list;
    platform::TextOutputFile replacement;
    // An output with an empty path stays closed, and the is_open tests below then skip it. With an
    // input and a list path only, the replacement file is never opened.
    if (!listPath.empty()) openOutput(list, listPath, kListDescription);
    if (!replacementPath.empty()) openOutput(replacement, replacementPath, kReplacementDescription);

    // A new dictionary for each run keeps nouns and group numbers of an earlier text out of this
    // one's lists.
    dictionary.reset(new NounDictionary());
    // Cancellation arrives as an exception thrown by the callback, so a cancelled run leaves here
    // before either list is written.
    searchSections(text, *dictionary, [this] { checkStatus(); });

    if (list.is_open()) {
      writeList(list);
      // Closed and checked before the outputs take their places, since buffered text may fail to
      // reach the disk only at the close.
      closeOutput(list, listPath, kListDescription);
    }
    if (replacement.is_open()) {
      writeReplacement(replacement);
      closeOutput(replacement, replacementPath, kReplacementDescription);
    }
    // Reached only when no step has thrown, so a failure in the second output also keeps the first
    // from being put in place.
    return putOutputsInPlace(outputs, [](const std::string& line) { Log::getInstance().warning(line); });
  } catch (const std::exception& e) {
    // An error of no expected kind is logged with its own text.
    if (!logExpectedError(inputPath)) CORVANE_LOG(LOG_ERROR, e.what());
  }
  return false;
}

// Must be called before run, which reads these entries when it looks for clashes. They are never
// removed, so they hold for every later run of the same object.
void NamefindBase::addFrontEndInput(const std::string& path, const std::string& role) {
  frontEndInputs.push_back(platform::WritePlan::File{path, role});
}

void NamefindBase::addFrontEndOutput(const std::string& path, const std::string& role) {
  frontEndOutputs.push_back(platform::WritePlan::File{path, role});
}

// The outputs' roles are their descriptions, so a refusal reads like every
// other problem with that output, and names the file it would destroy.
void NamefindBase::refuseOverwrites(const std::string& inputPath, const std::string& listPath,
                                    const std::string& replacementPath) const {
  platform::WritePlan plan;
  plan.addInput(inputPath, kInputRole);
  for (const platform::WritePlan::File& file : frontEndInputs) plan.addInput(file.path, file.role);
  for (const platform::WritePlan::File& file : frontEndOutputs) plan.addOutput(file.path, file.role);
  plan.addOutput(listPath, kListDescription);
  plan.addOutput(replacementPath, kReplacementDescription);
  platform::RunFiles::name(plan.runFiles());
  const std::optional<platform::WritePlan::Clash> clash = plan.findClash();
  if (!clash) return;
  // With a.txt as both input and list, the text reads "The output would overwrite the input file
  // a.txt.", and the attached description is "output list".
  BOOST_THROW_EXCEPTION(io_error("The output would overwrite the " + clash->other.role + " " + clash->other.path + ".")
                        << err_file_description(clash->output.role) << err_filename(clash->output.path));
}

void NamefindBase::logFiles(const std::string& inputPath, const std::string& listPath,
                            const std::string& replacementPath) {
  CORVANE_LOG(LOG_CONFIG, "Input file: " << inputPath);
  if (!listPath.empty()) CORVANE_LOG(LOG_CONFIG, "Output list file: " << listPath);
  if (!replacementPath.empty()) CORVANE_LOG(LOG_CONFIG, "Output replacement file: " << replacementPath);
}

TextStorage NamefindBase::readInput(std::istream& input, const std::string& inputPath) {
  // The whole text is held in memory before it is split into sections, so the split never goes
  // back to the input stream.
  std::string utf8 = readUtf8Text(input, inputPath, kInputDescription);
  corvane::StringInput text(utf8);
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

// Writes nothing until a run has got as far as creating its dictionary. A later run that fails
// before that point leaves the previous run's nouns here.
void NamefindBase::writeList(std::ostream& out) {
  if (dictionary) writeNounList(out, *dictionary);
}

void NamefindBase::writeReplacement(std::ostream& out) {
  if (!dictionary) return;
  // The call is evaluated once, so the list is written before the first warning about a noun it
  // left out.
  for (const std::string& noun : writeReplacementList(out, *dictionary)) {
    CORVANE_LOG(LOG_WARNING, "Proper noun left out of the replacement list, since \""
                                 << kRuleSeparator << "\" separates the sides of a rule: " << noun);
  }
}
