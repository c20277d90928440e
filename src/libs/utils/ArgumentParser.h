// A thin layer over Boost.Program_options shared by the programs with named
// options: one description of every accepted option (with a common help
// switch) and one map of the values that every parse so far has stored.
// Option syntax, value conversion, error texts and help layout are Boost's.
#ifndef CORVANE_UTILS_ARGUMENTPARSER_H
#define CORVANE_UTILS_ARGUMENTPARSER_H

#include <istream>
#include <string>

#include <boost/program_options.hpp>

class ArgumentParser {
 public:
  // Registers the group "Help" with the switch --help / -h.
  ArgumentParser();

  // Adds a group of options after the groups added before.
  void addOptions(boost::program_options::options_description group);

  // Each parse stores into the same map: a name that an earlier parse stored
  // keeps its first value. Boost's errors pass out unchanged.
  void parseCmd(int argc, const char* const argv[]);
  // Lines "name = value"; a name that no group declares is an error.
  void parseStream(std::istream& in);
  // As parseStream, on a file that may start with a UTF-8 byte-order mark.
  // A file that does not open stores nothing.
  void parseFile(std::string fileName);

  boost::program_options::variables_map getArguments() const;
  std::string getHelpMessage() const;
  bool isHelpFlag() const;

 private:
  boost::program_options::options_description options;
  boost::program_options::variables_map arguments;
};

#endif
