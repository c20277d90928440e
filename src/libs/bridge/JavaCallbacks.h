// The two calls a bridge makes back into the Java object that called it: is
// the run cancelled, and how far has it got. A callback never ends the run: a
// missing method or a failed lookup answers false or does nothing.
#ifndef CORVANE_BRIDGE_JAVACALLBACKS_H
#define CORVANE_BRIDGE_JAVACALLBACKS_H

#include <jni.h>

// True only when the object's isCancelledCpp() answers true.
bool callIsCancelled(JNIEnv* env, jobject object);

// Passes the progress, as a Java float, to the object's setProgressCpp(float).
void callSetProgress(JNIEnv* env, jobject object, double progress);

#endif
