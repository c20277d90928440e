// How every engine's entry operation logs what ends its work on one input: a
// cancellation by its caller, an invalid argument, an input or output error,
// each an expected part of the work; and anything else, which nobody
// expected, with its technical details for whoever must look into it.
#ifndef CORVANE_TEXT_ENGINEERRORS_H
#define CORVANE_TEXT_ENGINEERRORS_H

#include <ostream>
#include <string>

class InputFormatException;

// Call only inside a catch handler. Logs the exception being handled when it
// is one of the expected ones and returns true: an interrupt_exception as
// "Processing was stopped." at level 4, an invalid_argument_error as its
// message at level 5, an io_error as the io_error printer's text at level 5,
// memory that ran out as "Out of memory while processing <input>." at level 5
// ("Out of memory." without an input). Returns false, logging nothing, for
// any other exception.
bool logExpectedError(const std::string& input = std::string());

// Call only inside a catch handler. The technical details of the exception
// being handled: Boost's diagnostic text for an error of the suite's
// hierarchy, "Exception: " and its text for another standard exception,
// "Unknown exception." for anything else.
std::string unexpectedDetails();

// Call only inside a catch handler, for an exception logExpectedError did not
// take: writes its details to `diagnostics` (the stream the front end hands
// the engine: the console's standard error, a bridge's log), then logs
// "Unexpected exception" with its text and "File <fileName> was not
// processed!" at level 5.
void reportUnexpected(const std::string& fileName, std::ostream& diagnostics);

// Logs the line errors a reader collected, at level 5, one a line: the
// message, " Line ", the line number, ": " and the line's text between
// `quote`s. Only the first ErrorLineLimit::kShownErrors are shown, then one
// line with the count of the rest: a file of the wrong kind fails on nearly
// every line, and the first errors show what is wrong.
void logLineErrors(const InputFormatException& errors, char quote);

#endif
