// The z-test front end of devscorelib: reads the Java host's option exchange
// file, builds the test it names and runs it once on two inputs. It never
// calls back into Java: it asks for no cancellation and reports no progress.
#ifndef CORVANE_DEVSCORE_BRIDGE_DEVSCOREJAVA_H
#define CORVANE_DEVSCORE_BRIDGE_DEVSCOREJAVA_H

#include <jni.h>

#include <string>

class DevscoreJava {
 public:
  DevscoreJava(jobject* object, JNIEnv* env);
  virtual ~DevscoreJava();

  virtual bool isCancelled() { return false; }
  virtual void setProgress(double) {}

  // One call: handlers, options, the test, empty log. A table or run log
  // that would overwrite a file of the call, or a run log that cannot be
  // created, ends the call with the io_error that says why.
  void run();

  void readConfig(std::string path);
  void setOption(std::string key, std::string value);

 private:
  // Kept for the life of the call, never used: this bridge does not call back.
  jobject* object;
  JNIEnv* env;
  int type;
  std::string file1;
  std::string file2;
  std::string out;
};

#endif
