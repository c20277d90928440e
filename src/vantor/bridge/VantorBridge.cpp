// The exported entry point of vantorlib, the native side of
// vantor.VXEngine.runCpp().
#include <boost/program_options/errors.hpp>

#include "bridge/BridgeCall.h"
#include "log/Log.h"
#include "vantor/bridge/VantorJava.h"
#include "vantor_VXEngine.h"

JNIEXPORT jint JNICALL Java_vantor_VXEngine_runCpp(JNIEnv* env, jobject obj) {
  return runBridgeCall([env, &obj] {
    VantorJava engine(&obj, env);
    try {
      engine.run();
    } catch (const boost::program_options::error& e) {
      // The host learns why nothing was compared from its log exchange file.
      CORVANE_LOG(LOG_ERROR, e.what());
      throw;
    }
  });
}
