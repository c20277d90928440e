#include "vantor/bridge/VantorJava.h"

#include <exception>
#include <optional>

#include <boost/program_options/errors.hpp>

#include "bridge/BridgeSession.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"
#include "platform/RunFiles.h"
#include "platform/WritePlan.h"

namespace po = boost::program_options;

namespace {

const char* const kOptionFile = ".tmp_vx_file.tmp";
const char* const kLogExchangeFile = ".log_vx_file.tmp";

// Where the system log of this call lies; empty when there is none to keep.
std::string systemLogPath() {
  try {
    return SystemLogHandler::getLogPath("corvane");
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace

void VantorJava::run() {
  BridgeSession session(kLogExchangeFile);
  // The host learns why nothing was compared from its log exchange file: an
  // option the options library refuses is logged here, an input or output
  // error (a missing option file, a refused output) by the call's frame.
  try {
    readConfig(session, kOptionFile);
    checkWritePlan();
  } catch (const po::error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
    throw;
  }
  // The session empties the log when it ends, and so closes this handler.
  if (!output.empty()) Log::getInstance().addHandler(new StreamLogHandler(output));
  process();
}

void VantorJava::readConfig(const BridgeSession& session, std::string path) {
  po::options_description group;
  group.add_options()("output", po::value<std::string>(), "file that also receives the log");
  parser.addOptions(group);

  session.readParserOptions(path, parser);

  const po::variables_map arguments = parser.getArguments();
  if (arguments.count("output")) output = arguments["output"].as<std::string>();
}

void VantorJava::checkWritePlan() {
  const VantorInfo info = getInfo();
  platform::WritePlan plan;
  plan.addInput(info.pr1);
  plan.addInput(info.pr2);
  plan.addInput(kOptionFile, "option file");
  // Only ever appended to, so a call may read it; but no file of the call
  // may empty it.
  plan.addProtected(systemLogPath(), "system log");
  // The session opened it before the options named the pair files: a pair
  // file behind it has lost its text, and is refused rather than compared.
  plan.addOutput(kLogExchangeFile, "log exchange file");
  plan.addOutput(output);
  platform::RunFiles::name(plan.runFiles());
  if (const std::optional<platform::WritePlan::Clash> clash = plan.findClash()) {
    BOOST_THROW_EXCEPTION(io_error(platform::WritePlan::describe(*clash)));
  }
}
