/*
 * Turns failures of output files into tagged errors that carry the system's reason. The two file
 * checks return quietly for a good file and otherwise hand a fresh open or write error to one
 * shared thrower. For a whole set, the commit runs first and its remnants are then sorted:
 * leftover copies go to the caller's warning callback at once, while outputs that were not
 * restored are gathered into text for the final error.
 */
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
  // what() is read before the new message is attached, so the reason extends the error's own text.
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

namespace {

// A hidden name beside its output, by its name alone.
std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Cuts after the last slash: "out/a.net" gives "a.net", and a path without a slash comes back
  // whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool putOutputsInPlace(platform::ReplacementSet& outputs, const std::function<void(const std::string&)>& warn) {
  const bool placed = outputs.commit();
  // Each sentence added below begins with a blank, so the text can follow the reason directly and
  // adds nothing when it stays empty.
  std::string notGivenBack;
  for (const platform::ReplacementSet::Remnant& remnant : outputs.remnants()) {
    const std::string output = "Output " + remnant.output;
    const std::string earlier = nameOf(remnant.earlier);
    switch (remnant.kind) {
      // Warned inside the loop, ahead of the throw below, so the caller hears of the leftover even
      // when the set fails.
      case platform::CommitRemnant::kEarlierCopy:
        warn(platform::withReason(
            "The earlier " + remnant.output + " could not be removed and stays as " + earlier + ".", remnant.error));
        break;
      case platform::CommitRemnant::kNewFile:
        notGivenBack += " " + output + " keeps the new file; its earlier file is " + earlier + ".";
        break;
      case platform::CommitRemnant::kNewName:
        notGivenBack += " " + output + " keeps the new file; there was none before.";
        break;
      case platform::CommitRemnant::kMissing:
        notGivenBack += " " + output + " is missing; its earlier file is " + earlier + ".";
        break;
      case platform::CommitRemnant::kNone:
        break;
    }
  }
  if (placed) return true;
  if (outputs.failedTarget().empty()) return false;
  file_write_error error;
  error << err_message(platform::withReason(
                           "Output " + outputs.failedTarget() + " could not take the place of the earlier file.",
                           outputs.error()) +
                       notGivenBack);
  tagFile(error, outputs.failedTarget(), "");
  BOOST_THROW_EXCEPTION(error);
}
