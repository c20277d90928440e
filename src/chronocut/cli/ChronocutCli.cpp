/*
 * Turns one command line into settings inherited from the engine, runs the job on them and reduces
 * the outcome to an exit status. Parsing prints its own help or hint before it returns false, so
 * the run adds nothing. A missing mode passes the parsing and is refused only by the engine's
 * validation.
 */
#include "chronocut/cli/ChronocutCli.h"

#include <iostream>
#include <new>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "log/ConsoleLog.h"
#include "log/Log.h"

namespace greg = boost::gregorian;
namespace po = boost::program_options;

ChronocutCli::ChronocutCli() : programName("Chronocut") {}

ChronocutCli::~ChronocutCli() {}

int ChronocutCli::run(int argc, char** argv) {
  installConsoleLogs();
  if (argc >= 1 && argv[0] != nullptr) programName = argv[0];

  bool written = false;
  if (argc < 2) {
    usageError();
  } else if (parseArguments(argc, argv)) {
    written = execute(std::cerr);
  }
  Log::getInstance().clear();
  return written ? 0 : 1;
}

bool ChronocutCli::parseArguments(int argc, char** argv) {
  try {
    parser.parseCmd(argc, argv);
    // Tested before the options are read, so help appears even beside a refused value such as
    // "--days 0".
    if (parser.isHelpFlag()) {
      std::cout << parser.getHelpMessage() << std::endl;
      return false;
    }
    readOptions(parser.getArguments());
    if (inputPath.empty()) {
      usageError("input file");
      return false;
    }
    if (outputPath.empty()) {
      std::cout << "Output file path is missing." << std::endl;
      usageError("output file");
      return false;
    }
    // The default is fixed: "--end 1899-12-31" without a start gives a reversed range, which the
    // marker's constructor refuses during the job.
    if (startDate.is_not_a_date()) {
      std::cout << "Using default start date." << std::endl;
      startDate = greg::date(1900, 1, 1);
    }
    if (endDate.is_not_a_date()) {
      std::cout << "Using default end date" << std::endl;
      endDate = greg::day_clock::local_day();
    }
    // Zero here means that no period option was given; an explicit count below 1 has already
    // thrown std::domain_error.
    if (periodLength <= 0) {
      std::cout << "Period length is not specified" << std::endl;
      usageError();
      return false;
    }
    return true;
  } catch (const po::error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (const std::domain_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (const std::bad_alloc&) {
    // Not the arguments: memory, which the frame names.
    throw;
  } catch (...) {
  }
  // Reached only from the handlers that do not rethrow.
  usageError();
  return false;
}

void ChronocutCli::usageError(const std::string& what) {
  std::string text;
  // "missin" is the hint as users know it.
  if (!what.empty()) text = "ERROR: Invalid or missin argument for '" + what + "' \n";
  text += "try: " + programName + " --help   or   " + programName + " -h  \n";
  std::cout << text << std::endl;
}
