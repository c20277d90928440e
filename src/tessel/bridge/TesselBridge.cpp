// The exported entry point of tessellib, the native side of
// tessel.TXEngine.runCpp().
#include <clocale>

#include "bridge/BridgeCall.h"
#include "bridge/JavaEnvironment.h"
#include "tessel/bridge/TesselJava.h"
#include "tessel_TXEngine.h"

JNIEXPORT jint JNICALL Java_tessel_TXEngine_runCpp(JNIEnv* env, jobject obj) {
  // Our own number parsing and printing ignore the locale; this keeps any
  // library code that does not in line with the console program.
  std::setlocale(LC_ALL, "C");
  return runBridgeCall([env, obj] {
    JavaEnvironment environment(env, obj);
    TesselJava engine(environment);
    engine.run();
  });
}
