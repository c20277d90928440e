// Namefind's front end in auxlib: reads the Java host's option exchange file
// (the input text, the list file, the replacement file) and runs the engine
// once, asking the host about cancellation and telling it the progress.
#ifndef CORVANE_NAMEFIND_BRIDGE_NAMEFINDJAVA_H
#define CORVANE_NAMEFIND_BRIDGE_NAMEFINDJAVA_H

#include <string>

#include "bridge/JavaFrontEnd.h"
#include "namefind/engine/NamefindBase.h"

class NamefindJava : public JavaFrontEnd<NamefindBase> {
 public:
  NamefindJava(jobject* object, JNIEnv* env);

  // One call: handlers, options, the engine's run, empty log. A missing or
  // unreadable option file throws, and the call ends early.
  void run();

  void loadConfig(std::string path);
  // Names are case-insensitive; a name outside the three is ignored.
  void setParam(std::string key, std::string value);

 private:
  std::string infile;
  std::string outlist;
  std::string outrep;
};

#endif
