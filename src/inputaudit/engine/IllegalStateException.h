// Thrown by the auditor when it is used in the wrong order: a validation
// without any file, errors asked for before a validation. The dialogue never
// does either; a caller that does gets an error of the suite's hierarchy.
#ifndef CORVANE_INPUTAUDIT_ENGINE_ILLEGALSTATEEXCEPTION_H
#define CORVANE_INPUTAUDIT_ENGINE_ILLEGALSTATEEXCEPTION_H

#include "exceptions/ExceptionBase.h"

// No message of its own: the type says it all (what() gives its name).
struct IllegalStateException : virtual exception_base {};

#endif
