// Chronocut's front end in chronocutlib: reads the Java host's option
// exchange file with the engine's own option parser and runs one marking job.
// Unlike the console program it fills in no default dates and checks nothing
// before the job: the engine's validation reports what is missing.
#ifndef CORVANE_CHRONOCUT_BRIDGE_CHRONOCUTJAVA_H
#define CORVANE_CHRONOCUT_BRIDGE_CHRONOCUTJAVA_H

#include <string>

#include "bridge/JavaFrontEnd.h"
#include "chronocut/engine/Chronocut.h"

class BridgeSession;

// The host's callbacks are there for the common engine interface; the
// Chronocut engine asks for neither, so this bridge never calls Java.
class ChronocutJava : public JavaFrontEnd<Chronocut> {
 public:
  using JavaFrontEnd::JavaFrontEnd;

  // One call: the session's logs, options, the job; the log is empty after.
  void run();

  // Reads "name=value" lines into the settings. A file that does not open
  // throws file_open_error; a refused option writes "Caught: " and its text to
  // standard output and leaves the rest of the settings unset.
  void parseArguments(const BridgeSession& session, const std::string& path);
};

#endif
