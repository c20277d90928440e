// The converters' front end in morphlib: reads the Java host's option exchange
// file, runs one conversion (a link or node table, Ordmesh over a list of
// pair files, or a Pajek file to one table) and logs whether it succeeded.
// It never calls back into Java: the work is short and cannot be cancelled.
#ifndef CORVANE_CONVERTERS_BRIDGE_CONVERTERJAVA_H
#define CORVANE_CONVERTERS_BRIDGE_CONVERTERJAVA_H

#include <jni.h>

#include <set>
#include <string>
#include <vector>

#include "platform/WritePlan.h"

class ConverterJava {
 public:
  ConverterJava(jobject* object, JNIEnv* env);
  virtual ~ConverterJava();

  // No callbacks: never cancelled, progress not reported.
  virtual bool isCancelled();
  virtual void setProgress(double progress);

  // One call: handlers, options, the conversion, its outcome, empty log.
  void run();

  void readConfig(std::string path);
  void setOption(std::string key, std::string value);

  // Ordmesh over every input into the output folder; true when each went through.
  bool runOrdmesh();

 private:
  bool convert();
  // The call's own exchange files, which no output may overwrite.
  platform::WritePlan callFiles() const;

  // The calling object and its environment, held for the life of the call
  // and never used: nothing here calls back into Java.
  jobject* object;
  JNIEnv* env;
  int type;
  std::string infile;
  std::vector<std::string> infiles;
  std::string outfile;
  std::set<std::string> focalWords;
  // An option file without a step count asks for the focal words alone.
  int stepCount;
};

#endif
