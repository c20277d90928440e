// The exported entry point of devscorelib, the native side of
// devscore.DVEngine.runCpp().
#include "bridge/BridgeCall.h"
#include "devscore/bridge/DevscoreJava.h"
#include "devscore_DVEngine.h"

JNIEXPORT jint JNICALL Java_devscore_DVEngine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    DevscoreJava frontEnd(&obj, env);
    frontEnd.run();
  });
}
