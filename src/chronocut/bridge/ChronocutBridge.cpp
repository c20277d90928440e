// The exported entry point of chronocutlib, the native side of
// utilities.chronocut.Engine.runCpp().
#include "bridge/BridgeCall.h"
#include "chronocut/bridge/ChronocutJava.h"
#include "utilities_chronocut_Engine.h"

JNIEXPORT jint JNICALL Java_utilities_chronocut_Engine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    ChronocutJava engine(&obj, env);
    engine.run();
  });
}
