// Tessel's front end in tessellib: reads the Java host's option exchange file
// into the engine's configuration, then processes every listed text file with
// a log file of its own, asking the host about cancellation and telling it the
// progress.
#ifndef CORVANE_TESSEL_BRIDGE_TESSELJAVA_H
#define CORVANE_TESSEL_BRIDGE_TESSELJAVA_H

#include <string>
#include <vector>

#include "bridge/JavaEnvironment.h"
#include "tessel/engine/TesselBase.h"

class TesselJava : public TesselBase {
 public:
  // Registers the environment as progress listener, which reports 0 at once.
  explicit TesselJava(JavaEnvironment environment);
  ~TesselJava() override;

  bool isCancelled() override;
  virtual void setProgress(double progress);

  // One call: handlers, options, every input file, empty log.
  void run();

  void readConfig(std::string path);
  void setOption(std::string key, std::string value);
  static bool toBool(std::string value);

 private:
  // The "memory" key: megabytes for the pair counts, a positive number.
  void setMemory(const std::string& value);

  std::vector<std::string> sourceFiles;
  JavaEnvironment environment;
};

#endif
