// Writes the errors that the engines log: an io_error (and every error
// derived from it) as its file description, message, file name and text, and
// an invalid_conversion_error from its two encodings; and the part by which a
// logged error names its file. No line end at the end.
#ifndef CORVANE_STREAMFILTERS_ERRORPRINTERS_H
#define CORVANE_STREAMFILTERS_ERRORPRINTERS_H

#include <ostream>
#include <string>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"

std::ostream& operator<<(std::ostream& os, const io_error& e);
std::ostream& operator<<(std::ostream& os, const invalid_conversion_error& e);

// "\n\tFilename: " and the name: what follows an error's message when the
// error is about a file, in the io_error printer and in the error lines that
// code logs itself.
std::string fileNamePart(const std::string& fileName);

#endif
