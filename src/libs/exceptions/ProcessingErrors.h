// Errors that end the processing of one input: a run cancelled by its caller,
// and text whose encoding cannot be determined or read. Like every error of the
// suite they carry their message as a detail tag, set only by the most-derived
// constructor because every base is virtual.
#ifndef CORVANE_EXCEPTIONS_PROCESSINGERRORS_H
#define CORVANE_EXCEPTIONS_PROCESSINGERRORS_H

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"

// Thrown by an engine's cancellation check; not an io_error, so input error
// handlers let it pass to the handler that reports the stop.
struct interrupt_exception : virtual exception_base {
  interrupt_exception() : exception_base("Execution was interrupted") {}
};

struct encoding_error : virtual io_error {
  encoding_error() : exception_base("Encoding error") {}
};

// The encoding of an input could not be recognised from its first bytes.
struct unknown_encoding_error : virtual encoding_error {
  unknown_encoding_error() : exception_base("Failed to determine encoding") {}
};

#endif
