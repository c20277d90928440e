#include "utils/ArgumentParser.h"

#include <fstream>
#include <sstream>

#include "utils/StreamFunc.h"

namespace po = boost::program_options;

namespace {

const unsigned LINE_LENGTH = 80;
const unsigned MIN_DESCRIPTION_LENGTH = 40;

}  // namespace

ArgumentParser::ArgumentParser() : options(LINE_LENGTH, MIN_DESCRIPTION_LENGTH) {
  po::options_description help("Help", LINE_LENGTH, MIN_DESCRIPTION_LENGTH);
  help.add_options()("help,h", "print help message");
  options.add(help);
}

void ArgumentParser::addOptions(po::options_description group) { options.add(group); }

void ArgumentParser::parseCmd(int argc, const char* const argv[]) {
  po::store(po::parse_command_line(argc, argv, options), arguments);
  po::notify(arguments);
}

void ArgumentParser::parseStream(std::istream& in) {
  const bool allowUnregistered = false;
  po::store(po::parse_config_file(in, options, allowUnregistered), arguments);
  po::notify(arguments);
}

void ArgumentParser::parseFile(std::string fileName) {
  // No test of the open: a stream that failed to open yields no line, so
  // nothing is stored and the caller finds none of its options. A directory
  // behaves the same way, since reading from it fails at once.
  std::ifstream in(fileName.c_str());
  readBOM(in);
  parseStream(in);
}

po::variables_map ArgumentParser::getArguments() const { return arguments; }

std::string ArgumentParser::getHelpMessage() const {
  std::ostringstream text;
  // A help text cut short by memory running out is none.
  throwWhenBad(text);
  text << options;
  return text.str();
}

bool ArgumentParser::isHelpFlag() const { return arguments.count("help") > 0; }
