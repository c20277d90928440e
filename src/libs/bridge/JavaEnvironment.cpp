/*
 * Forwards both engine calls to the callback functions with the stored environment and object.
 */
#include "bridge/JavaEnvironment.h"

#include "bridge/JavaCallbacks.h"

void JavaEnvironment::update(double progress) { callSetProgress(env, object, progress); }

bool JavaEnvironment::isCancelled() { return callIsCancelled(env, object); }
