#include "text/EngineErrors.h"

#include "exceptions/ExceptionBase.h"
#include "exceptions/IoErrors.h"
#include "exceptions/ProcessingErrors.h"
#include "log/Log.h"
#include "streamfilters/ErrorPrinters.h"

bool logExpectedError() {
  try {
    throw;
  } catch (const interrupt_exception&) {
    CORVANE_LOG(LOG_WARNING, "Processing was stopped.");
  } catch (const invalid_argument_error& e) {
    CORVANE_LOG(LOG_ERROR, e.what());
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
  } catch (...) {
    return false;
  }
  return true;
}
