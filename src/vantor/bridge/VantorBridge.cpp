// The exported entry point of vantorlib, the native side of
// vantor.VXEngine.runCpp().
#include "bridge/BridgeCall.h"
#include "vantor/bridge/VantorJava.h"
#include "vantor_VXEngine.h"

JNIEXPORT jint JNICALL Java_vantor_VXEngine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    VantorJava engine(&obj, env);
    engine.run();
  });
}
