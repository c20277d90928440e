// The exported entry point of relaymaplib, the native side of
// relaymap.Engine.runCpp().
#include <clocale>

#include "bridge/BridgeCall.h"
#include "relaymap/bridge/RelaymapJava.h"
#include "relaymap_Engine.h"

JNIEXPORT jint JNICALL Java_relaymap_Engine_runCpp(JNIEnv* env, jobject obj) {
  // Our own number parsing and printing ignore the locale; this keeps any
  // library code that does not in line with the console program.
  std::setlocale(LC_ALL, "C");
  return runBridgeCall([env, &obj] {
    RelaymapJava engine(&obj, env);
    engine.run();
  });
}
