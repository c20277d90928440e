// The exported entry point of morphlib, the native side of
// conversion.Engine.runCpp().
#include "bridge/BridgeCall.h"
#include "conversion_Engine.h"
#include "converters/bridge/ConverterJava.h"

JNIEXPORT jint JNICALL Java_conversion_Engine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    ConverterJava converter(&obj, env);
    converter.run();
  });
}
