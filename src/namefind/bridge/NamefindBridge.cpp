// The exported entry point of auxlib, the native side of
// utilities.namefind.Engine.runCpp().
#include "bridge/BridgeCall.h"
#include "namefind/bridge/NamefindJava.h"
#include "utilities_namefind_Engine.h"

JNIEXPORT jint JNICALL Java_utilities_namefind_Engine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    NamefindJava engine(&obj, env);
    engine.run();
  });
}
