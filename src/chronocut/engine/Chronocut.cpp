#include "chronocut/engine/Chronocut.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <boost/date_time/gregorian/parsers.hpp>
#include <boost/exception/diagnostic_information.hpp>

#include "chronocut/markers/HeaderMarker.h"
#include "chronocut/markers/ParagraphMarker.h"
#include "chronocut/markers/PeriodUnit.h"
#include "exceptions/Assert.h"
#include "log/Log.h"
#include "platform/ReplacementSet.h"
#include "platform/RunFiles.h"
#include "platform/TextOutputFile.h"
#include "text/EngineErrors.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"

namespace greg = boost::gregorian;
namespace po = boost::program_options;

namespace {

const unsigned kLineLength = 80;
const unsigned kDescriptionColumn = 40;

int readCount(const po::variables_map& options, const char* name, const char* refusal) {
  const int count = options[name].as<int>();
  if (count < 1) throw std::domain_error(refusal);
  return count;
}

greg::date readDate(const po::variables_map& options, const char* name, const char* refusal) {
  try {
    return greg::from_simple_string(options[name].as<std::string>());
  } catch (...) {
    throw std::domain_error(refusal);
  }
}

// Tessel opens a section at every line that begins with "@@", whoever wrote
// it: a line of the input that does, copied as it stands, takes itself and
// the text after it out of the period its marker line names. Such lines are
// named by their number, the first few of them, then counted.
void warnOfLabelLines(const std::string& text) {
  const std::size_t named = 10;
  std::size_t count = 0;
  std::size_t number = 1;
  for (std::size_t start = 0; start < text.size(); ++number) {
    if (text.compare(start, 2, "@@") == 0 && ++count <= named) {
      CORVANE_LOG(LOG_WARNING, "Input line " << number << " begins with \"@@\": Tessel will take it as a section "
                                             "label, which cuts it and the text after it out of their period.");
    }
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  if (count > named) CORVANE_LOG(LOG_WARNING, count << " input lines begin with \"@@\".");
}

void writeFile(const std::string& path, const std::string& description, const std::string& text, bool withBom) {
  platform::TextOutputFile file(path);
  checkOpenedFile(file, path, description);
  if (withBom) writeBOM(file);
  file << text;
  file.flush();
  checkWrittenFile(file, path, description);
  file.close();
  checkWrittenFile(file, path, description);
}

}  // namespace

Chronocut::Chronocut()
    : mode(NO_MODE),
      startDate(greg::not_a_date_time),
      endDate(greg::not_a_date_time),
      periodUnit(DAY),
      periodLength(0) {
  defineOptions();
}

Chronocut::~Chronocut() {}

void Chronocut::defineOptions() {
  po::options_description group("Options", kLineLength, kDescriptionColumn);
  group.add_options()
      ("header", "execute in header mode")
      ("paragraph", "execute in paragraph mode")
      ("days", po::value<int>(), "use a given number of days in a period")
      ("weeks", po::value<int>(), "use a given number of weeks in a period")
      ("months", po::value<int>(), "use a given number of months in a period")
      ("years", po::value<int>(), "use a given number of years in a period")
      ("start", po::value<std::string>(), "starting date: YYYY-MM-DD")
      ("end", po::value<std::string>(), "ending date: YYYY-MM-DD")
      ("input", po::value<std::string>(), "input file name")
      ("output", po::value<std::string>(), "output file name")
      ("select", po::value<std::string>(), "name of a file to write select lists; optional");
  parser.addOptions(group);
}

void Chronocut::readOptions(const po::variables_map& options) {
  const bool header = options.count("header") > 0;
  const bool paragraph = options.count("paragraph") > 0;
  if (header && paragraph) throw std::domain_error("Only one execution mode must be selected");
  mode = header ? HEADER_MODE : paragraph ? PARAGRAPH_MODE : NO_MODE;

  const bool days = options.count("days") > 0;
  const bool weeks = options.count("weeks") > 0;
  const bool months = options.count("months") > 0;
  const bool years = options.count("years") > 0;
  const char* const combination = "Invalid combination of options";
  if (days) {
    if (weeks || months || years) throw std::domain_error(combination);
    periodLength = readCount(options, "days", "Invalid number of days");
    periodUnit = DAY;
  } else if (weeks) {
    if (months || years) throw std::domain_error(combination);
    periodLength = readCount(options, "weeks", "Invalid number of weeks");
    periodUnit = WEEK;
  } else if (months) {
    if (years) throw std::domain_error(combination);
    periodLength = readCount(options, "months", "Invalid number of months");
    periodUnit = MONTH;
  } else if (years) {
    periodLength = readCount(options, "years", "Invalid number of years");
    periodUnit = YEAR;
  }

  if (options.count("start")) startDate = readDate(options, "start", "Invalid start date");
  if (options.count("end")) endDate = readDate(options, "end", "Invalid end date");
  if (options.count("input")) inputPath = options["input"].as<std::string>();
  if (options.count("output")) outputPath = options["output"].as<std::string>();
  if (options.count("select")) selectPath = options["select"].as<std::string>();
}

bool Chronocut::validate() {
  bool valid = true;
  auto refuse = [&valid](const char* message) {
    CORVANE_LOG(LOG_ERROR, message);
    valid = false;
  };
  if (mode == NO_MODE) refuse("Only one execution mode must be selected");
  if (inputPath.empty()) refuse("Input file path is missing.");
  // "fila" is the message as users and the Java host know it.
  if (outputPath.empty()) refuse("Output fila path is missing.");
  if (startDate.is_not_a_date()) refuse("Start date is missing.");
  if (endDate.is_not_a_date()) refuse("End date is missing.");
  const bool knownUnit = periodUnit == DAY || periodUnit == WEEK || periodUnit == MONTH || periodUnit == YEAR;
  if (!knownUnit || periodLength < 1) refuse("Period is missing or invalid.");
  return valid;
}

bool Chronocut::execute(std::ostream& diagnostics) {
  try {
    if (!validate() || !checkOutputPaths()) {
      CORVANE_LOG(LOG_ERROR, "File will not be processed.");
      return false;
    }
    markFile();
    return true;
  } catch (...) {
    if (!logExpectedError(inputPath)) reportFailure(diagnostics);
  }
  return false;
}

// Boost's diagnostic text of the error as it stands, whatever its type (a
// marker's refusal, the calendar's range error), then the one log line.
void Chronocut::reportFailure(std::ostream& diagnostics) {
  try {
    diagnostics << boost::current_exception_diagnostic_information() << std::endl;
    CORVANE_LOG(LOG_ERROR, "Failed to process file.");
  } catch (...) {
  }
}

void Chronocut::addRunInput(const std::string& path, const std::string& role) {
  runInputs.push_back(platform::WritePlan::File{path, role});
}

void Chronocut::addRunOutput(const std::string& path, const std::string& role) {
  runOutputs.push_back(platform::WritePlan::File{path, role});
}

// The marked text is "Output" when it would overwrite a file and "the output
// file" when the select list would overwrite it: the messages users know.
bool Chronocut::checkOutputPaths() {
  platform::WritePlan plan;
  plan.addInput(inputPath);
  for (const platform::WritePlan::File& file : runInputs) plan.addInput(file.path, file.role);
  for (const platform::WritePlan::File& file : runOutputs) plan.addOutput(file.path, file.role);
  platform::RunFiles::name(plan.runFiles({outputPath, selectPath}));
  bool apart = true;
  auto refuse = [&apart](const std::optional<platform::WritePlan::Clash>& clash) {
    if (!clash) return;
    CORVANE_LOG(LOG_ERROR, platform::WritePlan::describe(*clash));
    apart = false;
  };
  refuse(plan.clashOf(outputPath, "output"));
  plan.addOutput(outputPath, "output file");
  refuse(plan.clashOf(selectPath, "select list"));
  return apart;
}

std::shared_ptr<DateMarker> Chronocut::createMarker() const {
  CORVANE_ASSERT(mode == HEADER_MODE || mode == PARAGRAPH_MODE);
  if (mode == HEADER_MODE) {
    return std::make_shared<HeaderMarker>(startDate, endDate, periodUnit, periodLength);
  }
  return std::make_shared<ParagraphMarker>(startDate, endDate, periodUnit, periodLength);
}

void Chronocut::markFile() {
  CORVANE_LOG(LOG_PROGRESS, "Starting...");
  const std::shared_ptr<DateMarker> marker = createMarker();
  CORVANE_LOG(LOG_CONFIG, "Input file: " << inputPath);
  CORVANE_LOG(LOG_CONFIG, "Output file: " << outputPath);

  // Both outputs are made in memory and written only after the input was
  // read and marked whole, so a failed read leaves existing files alone.
  CORVANE_LOG(LOG_PROGRESS, "Reading input file.");
  std::string text = readUtf8Text(inputPath, "");

  CORVANE_LOG(LOG_PROGRESS, "Processing input file.");
  warnOfLabelLines(text);
  std::string marked;
  std::string selectList;
  {
    // The marker keeps its own copy of the text, so the converted one can
    // give its memory back while it is read.
    corvane::SpentStringInput in(text);
    corvane::StringOutput markedOut(marked);
    marker->mark(in, markedOut);
    if (!selectPath.empty()) {
      corvane::StringOutput listOut(selectList);
      marker->writeSelectList(listOut);
    }
  }

  // The marked text and its select list take their places together: a list
  // of one run never stands beside the text of another.
  platform::ReplacementSet outputs;
  writeFile(outputPath, "output text", marked, true);
  CORVANE_LOG(LOG_PROGRESS, "File was processed.");

  if (!selectPath.empty()) {
    CORVANE_LOG(LOG_CONFIG, "Select list output file: " << selectPath);
    writeFile(selectPath, "select list", selectList, false);
    CORVANE_LOG(LOG_PROGRESS, "File was written.");
  }
  putOutputsInPlace(outputs, [](const std::string& line) { Log::getInstance().warning(line); });
}
