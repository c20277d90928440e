#include "utils/OutputChecks.h"

#include "exceptions/IoErrors.h"
#include "platform/FailureReason.h"
#include "platform/FileIdentity.h"
#include "platform/ReplacementSet.h"
#include "platform/TextOutputFile.h"
#include "utils/StreamFunc.h"

namespace {

// The error with its message ending in the system's reason, tagged like the
// stream checks' errors.
template <class Error>
[[noreturn]] void throwWithReason(Error error, int reason, const std::string& fileName,
                                  const std::string& fileDescription) {
  error << err_message(platform::withReason(error.what(), reason));
  tagFile(error, fileName, fileDescription);
  BOOST_THROW_EXCEPTION(error);
}

}  // namespace

void checkOpenedFile(const platform::TextOutputFile& file, const std::string& fileName,
                     const std::string& fileDescription) {
  if (file.good() && !platform::isFolder(fileName)) return;
  throwWithReason(file_open_error(), file.error(), fileName, fileDescription);
}

void checkWrittenFile(const platform::TextOutputFile& file, const std::string& fileName,
                      const std::string& fileDescription) {
  if (file.good()) return;
  throwWithReason(file_write_error(), file.error(), fileName, fileDescription);
}

bool putOutputsInPlace(platform::ReplacementSet& outputs) {
  if (outputs.commit()) return true;
  if (outputs.failedTarget().empty()) return false;
  file_write_error error;
  error << err_message("Output " + outputs.failedTarget() + " could not take the place of the earlier file.");
  throwWithReason(error, outputs.error(), outputs.failedTarget(), "");
}
