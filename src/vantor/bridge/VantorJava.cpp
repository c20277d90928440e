#include "vantor/bridge/VantorJava.h"

#include <fstream>

#include "bridge/JavaCallbacks.h"
#include "exceptions/IoErrors.h"
#include "log/JavaLogHandler.h"
#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "log/SystemLogHandler.h"
#include "platform/FileIdentity.h"
#include "utils/StreamFunc.h"

namespace po = boost::program_options;

namespace {

const char* const kOptionFile = ".tmp_vx_file.tmp";
const char* const kLogExchangeFile = ".log_vx_file.tmp";

}  // namespace

VantorJava::VantorJava(jobject* object, JNIEnv* env) : object(object), env(env) {}

VantorJava::~VantorJava() {}

bool VantorJava::isCancelled() { return callIsCancelled(env, *object); }

void VantorJava::setProgress(double progress) { callSetProgress(env, *object, progress); }

void VantorJava::run() {
  Log& log = Log::getInstance();
  SystemLogHandler::install();
  log.addHandler(new JavaLogHandler(kLogExchangeFile));

  readConfig(kOptionFile);
  if (!output.empty()) openOutput();
  process();
  log.clear();
}

void VantorJava::readConfig(std::string path) {
  po::options_description group;
  group.add_options()("output", po::value<std::string>(), "file that also receives the log");
  parser.addOptions(group);

  // The options library would read a file that does not open as an empty
  // one; the host wrote the file before the call, so its absence is an error.
  std::ifstream in(path.c_str());
  checkOpenedFile(in, path, "option file");
  readBOM(in);
  parser.parseStream(in);

  const po::variables_map arguments = parser.getArguments();
  if (arguments.count("output")) output = arguments["output"].as<std::string>();
}

void VantorJava::openOutput() {
  const VantorInfo info = getInfo();
  for (const std::string& input : {info.pr1, info.pr2}) {
    if (!input.empty() && (output == input || platform::sameFile(output, input))) {
      BOOST_THROW_EXCEPTION(io_error("Output " + output + " would overwrite the input file " + input + "."));
    }
  }
  Log::getInstance().addHandler(new StreamLogHandler(output));
}
