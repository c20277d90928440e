// Thrown by the auditor when it is used in the wrong order: a validation
// without any file, errors asked for before a validation.
#ifndef CORVANE_INPUTAUDIT_ENGINE_ILLEGALSTATEEXCEPTION_H
#define CORVANE_INPUTAUDIT_ENGINE_ILLEGALSTATEEXCEPTION_H

#include <exception>

// No message of its own: the type says it all.
class IllegalStateException : public std::exception {};

#endif
