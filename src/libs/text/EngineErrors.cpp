/*
 * Sorts the exception in flight by type and turns it into log lines. Each function that reports an
 * exception throws it again with a bare throw and catches it by type, so one catch-all handler can
 * serve an engine: it tries logExpectedError first and passes what that refuses to
 * reportUnexpected. logLineErrors stands apart and needs no active exception.
 */
#include "text/EngineErrors.h"

#include <exception>
#include <new>

#include <boost/exception/diagnostic_information.hpp>

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"
#include "streamfilters/InputFormatException.h"
#include "utils/ErrorLineLimit.h"

// Outside a handler the bare throw would end the program through std::terminate.
bool logExpectedError(const std::string& input) {
  try {
    throw;
  } catch (const interrupt_exception&) {
    CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
  } catch (const invalid_argument_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
  } catch (const std::bad_alloc&) {
    // What the input held is gone with the unwinding, so there is room
    // again to say so.
    if (input.empty()) {
      CORVANE_LOG(LOG_ERROR, "Out of memory.");
    } else {
      CORVANE_LOG(LOG_ERROR, "Out of memory while processing " << input << ".");
    }
  } catch (...) {
    return false;
  }
  return true;
}

std::string unexpectedDetails() {
  try {
    throw;
  } catch (const exception_base& e) {
    return boost::diagnostic_information(e);
  } catch (const std::exception& e) {
    return std::string("Exception: ") + e.what();
  } catch (...) {
    return "Unknown exception.";
  }
}

// The details go to the front end's stream first, then the two lines every
// log gets.
void reportUnexpected(const std::string& fileName, std::ostream& diagnostics) {
  diagnostics << unexpectedDetails() << std::endl;
  // unexpectedDetails has left its own handlers by now, so the caller's exception is the current
  // one again and can be thrown a second time to choose the wording.
  try {
    throw;
  } catch (const exception_base& e) {
    CORVANE_LOG(LOG_ERROR, "Unexpected exception " << e.what());
  } catch (const std::exception& e) {
    CORVANE_LOG(LOG_ERROR, "Unexpected exception: " << e.what());
  } catch (...) {
    CORVANE_LOG(LOG_ERROR, "Unexpected exception.");
  }
  CORVANE_LOG(LOG_ERROR, "File " << fileName << " was not processed!");
}

void logLineErrors(const InputFormatException& errors, char quote) {
  corvane::ErrorLineLimit shown;
  for (int i = 0; i < errors.getErrorCount(); ++i) {
    // The loop goes on after the limit instead of stopping, because admit has to see every error
    // for hidden to give the count of the rest.
    if (!shown.admit()) continue;
    CORVANE_LOG(LOG_ERROR, errors.getErrorMessage(i) << " Line " << errors.getLineNumber(i) << ": " << quote
                                                     << errors.getLineText(i) << quote);
  }
  if (shown.hidden() > 0) CORVANE_LOG(LOG_ERROR, shown.closingLine());
}
