// The Chronocut engine: owns the option table of both front ends, turns parsed
// options into settings, checks them, and runs one marking job: the input is
// read as UTF-8, a header or paragraph date marker copies it with "@@" period
// lines inserted, and the select list of every period is written on request.
#ifndef CORVANE_CHRONOCUT_ENGINE_CHRONOCUT_H
#define CORVANE_CHRONOCUT_ENGINE_CHRONOCUT_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/program_options.hpp>

#include "chronocut/markers/DateMarker.h"
#include "platform/WritePlan.h"
#include "utils/ArgumentParser.h"

class Chronocut {
 public:
  enum ExecutionMode { NO_MODE = 0, HEADER_MODE = 1, PARAGRAPH_MODE = 2 };

  // Registers the group "Options" with the parser; no settings yet.
  Chronocut();
  virtual ~Chronocut();

  // The group "Options": header, paragraph, days, weeks, months, years,
  // start, end, input, output, select.
  void defineOptions();

  // Takes the settings from parsed options. Throws std::domain_error for two
  // modes, two period options, a count below 1 or a date that does not read;
  // what was set before the refusal stays set.
  void readOptions(const boost::program_options::variables_map& options);

  // Logs every missing or invalid setting as an error; false when there was one.
  bool validate();

  // One marking job. Logs its own failures and never throws; true when the
  // marked text (and the select list, when asked for) were written. The
  // technical details of an error nobody expected go to `diagnostics`, the
  // stream the front end hands over.
  bool execute(std::ostream& diagnostics);

 protected:
  ArgumentParser parser;
  int mode;
  std::string inputPath;
  std::string outputPath;
  std::string selectPath;
  boost::gregorian::date startDate;
  boost::gregorian::date endDate;
  int periodUnit;
  int periodLength;

  // A file the front end reads or writes around the job (a bridge's exchange
  // files): neither output of the job may overwrite it. `role` names it in
  // the refusal.
  void addRunInput(const std::string& path, const std::string& role);
  void addRunOutput(const std::string& path, const std::string& role);

 private:
  // False, with the reason logged, when an output would overwrite the input,
  // a file of the front end, or the other output.
  bool checkOutputPaths();
  // Inside the job's catch handler, for an error that is none of the
  // expected ones.
  static void reportFailure(std::ostream& diagnostics);
  std::shared_ptr<DateMarker> createMarker() const;
  // Throws on every failure; the steps of execute() after the checks.
  void markFile();

  std::vector<platform::WritePlan::File> runInputs;
  std::vector<platform::WritePlan::File> runOutputs;
};

#endif
