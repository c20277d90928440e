#include "bridge/JavaCallbacks.h"

namespace {

// Looks the method up afresh on the object's class; nothing is cached, since
// the object can be of any subclass. The class reference is released by the
// caller, so that a long run does not pile up local references.
jmethodID findMethod(JNIEnv* env, jobject object, const char* name, const char* signature, jclass& type) {
  // A Java exception left by an earlier callback is discarded here.
  env->ExceptionClear();
  type = env->GetObjectClass(object);
  if (type == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  jmethodID method = env->GetMethodID(type, name, signature);
  if (method == nullptr) {
    // NoSuchMethodError is pending now; the host class simply lacks the
    // callback, which must not surface in the Java caller.
    env->ExceptionClear();
  }
  return method;
}

}  // namespace

bool callIsCancelled(JNIEnv* env, jobject object) {
  if (env == nullptr || object == nullptr) return false;
  jclass type = nullptr;
  bool cancelled = false;
  if (jmethodID method = findMethod(env, object, "isCancelledCpp", "()Z", type)) {
    cancelled = env->CallBooleanMethod(object, method) == JNI_TRUE;
  }
  if (type != nullptr) env->DeleteLocalRef(type);
  return cancelled;
}

void callSetProgress(JNIEnv* env, jobject object, double progress) {
  if (env == nullptr || object == nullptr) return;
  jclass type = nullptr;
  if (jmethodID method = findMethod(env, object, "setProgressCpp", "(F)V", type)) {
    env->CallVoidMethod(object, method, static_cast<jfloat>(progress));
  }
  if (type != nullptr) env->DeleteLocalRef(type);
}
