// The Java object that called a bridge, seen from the engine: it answers the
// cancellation question and, as a progress listener, receives every progress
// value. Valid only during the call that built it.
#ifndef CORVANE_BRIDGE_JAVAENVIRONMENT_H
#define CORVANE_BRIDGE_JAVAENVIRONMENT_H

#include <jni.h>

#include "utils/ProgressTrackerListener.h"

class JavaEnvironment : public ProgressTrackerListener {
 public:
  JavaEnvironment(JNIEnv* env, jobject object) : env(env), object(object) {}

  // Reports the progress to the object's setProgressCpp(float).
  void update(double progress) override;

  // The answer of the object's isCancelledCpp().
  bool isCancelled();

 private:
  JNIEnv* env;
  jobject object;
};

#endif
