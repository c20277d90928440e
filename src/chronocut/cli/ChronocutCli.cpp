#include "chronocut/cli/ChronocutCli.h"

#include <iostream>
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

  int status = 0;
  try {
    if (argc < 2) usageError();
    parseArguments(argc, argv);
    status = execute() ? 0 : 1;
  } catch (const EarlyEnd&) {
    status = 1;
  }
  Log::getInstance().clear();
  return status;
}

void ChronocutCli::parseArguments(int argc, char** argv) {
  try {
    parser.parseCmd(argc, argv);
    if (parser.isHelpFlag()) {
      std::cout << parser.getHelpMessage() << std::endl;
      throw EarlyEnd();
    }
    readOptions(parser.getArguments());
    if (inputPath.empty()) usageError("input file");
    if (outputPath.empty()) {
      std::cout << "Output file path is missing." << std::endl;
      usageError("output file");
    }
    if (startDate.is_not_a_date()) {
      std::cout << "Using default start date." << std::endl;
      startDate = greg::date(1900, 1, 1);
    }
    if (endDate.is_not_a_date()) {
      std::cout << "Using default end date" << std::endl;
      endDate = greg::day_clock::local_day();
    }
    if (periodLength <= 0) {
      std::cout << "Period length is not specified" << std::endl;
      usageError();
    }
  } catch (const EarlyEnd&) {
    throw;
  } catch (const po::error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    usageError();
  } catch (const std::domain_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    usageError();
  } catch (...) {
    usageError();
  }
}

void ChronocutCli::usageError(const std::string& what) {
  std::string text;
  if (!what.empty()) text = "ERROR: Invalid or missin argument for '" + what + "' \n";
  text += "try: " + programName + " --help   or   " + programName + " -h  \n";
  std::cout << text << std::endl;
  throw EarlyEnd();
}
