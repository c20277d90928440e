// Relaymap's front end in relaymaplib: reads the Java host's option exchange
// file, runs the engine on the one network it names with a log file beside
// the word-tag file, and asks the host about cancellation and tells it the
// progress.
#ifndef CORVANE_RELAYMAP_BRIDGE_RELAYMAPJAVA_H
#define CORVANE_RELAYMAP_BRIDGE_RELAYMAPJAVA_H

#include <string>

#include "bridge/JavaFrontEnd.h"
#include "relaymap/bridge/RelaymapJavaConfig.h"
#include "relaymap/engine/RelaymapBase.h"

class RelaymapJava : public JavaFrontEnd<RelaymapBase> {
 public:
  using JavaFrontEnd::JavaFrontEnd;

  // One call: the session (system log, log exchange file), the options,
  // the network with its own log; the session empties the log.
  void run();

  void readConfig(std::string path);
  // Applies one option line; an unknown name is reported on standard output.
  void setOption(std::string key, std::string value);

 private:
  RelaymapJavaConfig config;
};

#endif
