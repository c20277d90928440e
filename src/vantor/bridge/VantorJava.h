// Vantor's front end in vantorlib: reads the Java host's option exchange file
// into the engine's parser, runs one comparison with its log lines in the log
// exchange file (and, when asked, in an output file), and asks the host about
// cancellation and tells it the progress.
#ifndef CORVANE_VANTOR_BRIDGE_VANTORJAVA_H
#define CORVANE_VANTOR_BRIDGE_VANTORJAVA_H

#include <string>

#include <jni.h>

#include "vantor/engine/VantorBase.h"

class VantorJava : public VantorBase {
 public:
  // object points at the exported function's parameter; both stay valid for
  // the call only.
  VantorJava(jobject* object, JNIEnv* env);
  ~VantorJava() override;

  bool isCancelled() override;
  void setProgress(double progress) override;

  // One call: handlers, options, comparison, empty log. Errors of the options
  // library and a missing option file pass to the caller.
  void run();

  // Registers "output" and reads the file's "name = value" lines.
  void readConfig(std::string path);

 private:
  // Adds the log handler on `output`, unless that path names one of the
  // pair files: opening it would empty the very network to be compared.
  void openOutput();

  std::string output;
  jobject* object;
  JNIEnv* env;
};

#endif
