// How every engine logs the errors that a run on one input may meet as part
// of its work: a cancellation by its caller, an invalid argument, and an
// input or output error. Anything else is unexpected, and each engine
// reports that its own way.
#ifndef CORVANE_TEXT_ENGINEERRORS_H
#define CORVANE_TEXT_ENGINEERRORS_H

// Call only inside a catch handler. Logs the exception being handled when it
// is one of the expected ones and returns true: an interrupt_exception as
// "Processing was stopped." at level 4, an invalid_argument_error as its
// message at level 5, an io_error as the io_error printer's text at level 5.
// Returns false, logging nothing, for any other exception.
bool logExpectedError();

#endif
