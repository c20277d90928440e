// The Java side of an engine that asks its front end whether to stop and
// tells it how far it has got: both go back to the Java object whose call
// built the front end, through that call's environment.
#ifndef CORVANE_BRIDGE_JAVAFRONTEND_H
#define CORVANE_BRIDGE_JAVAFRONTEND_H

#include <jni.h>

#include "bridge/JavaCallbacks.h"

template <class Engine>
class JavaFrontEnd : public Engine {
 public:
  // object points at the exported function's parameter; both stay valid for
  // the call only, and so does the front end.
  JavaFrontEnd(jobject* object, JNIEnv* env) : object(object), env(env) {}

  // Virtual rather than override: an engine that never asks (Chronocut)
  // still gets both operations, for the common engine interface.
  virtual bool isCancelled() { return callIsCancelled(env, *object); }
  virtual void setProgress(double progress) { callSetProgress(env, *object, progress); }

 protected:
  jobject* object;
  JNIEnv* env;
};

#endif
