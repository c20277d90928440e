// Writes the errors that the engines log: an io_error (and every error
// derived from it) as its file description, message, file name and text, and
// an invalid_conversion_error from its two encodings. No line end at the end.
#ifndef CORVANE_STREAMFILTERS_ERRORPRINTERS_H
#define CORVANE_STREAMFILTERS_ERRORPRINTERS_H

#include <ostream>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"

std::ostream& operator<<(std::ostream& os, const io_error& e);
std::ostream& operator<<(std::ostream& os, const invalid_conversion_error& e);

#endif
