// Vantor's front end in vantorlib: reads the Java host's option exchange file
// into the engine's parser, runs one comparison with its log lines in the log
// exchange file (and, when asked, in an output file), and asks the host about
// cancellation and tells it the progress.
#ifndef CORVANE_VANTOR_BRIDGE_VANTORJAVA_H
#define CORVANE_VANTOR_BRIDGE_VANTORJAVA_H

#include <string>

#include "bridge/JavaFrontEnd.h"
#include "vantor/engine/VantorBase.h"

class BridgeSession;

class VantorJava : public JavaFrontEnd<VantorBase> {
 public:
  using JavaFrontEnd::JavaFrontEnd;

  // One call: the session's logs, the options, the comparison; the log is
  // empty when it returns. An error of the options library is logged at
  // error level here, then passed on; a missing option file and a file the
  // call would overwrite pass on as io_error, for the call's frame to log
  // before it empties the log.
  void run();

  // Registers "output" and reads the file's "name = value" lines.
  void readConfig(const BridgeSession& session, std::string path);

 private:
  // io_error naming both files when the output, or the log exchange file,
  // is a file the call reads (a pair file, the option file), the system log,
  // or the one the other names. Checked before the output is opened and
  // before anything is compared.
  void checkWritePlan();

  std::string output;
};

#endif
