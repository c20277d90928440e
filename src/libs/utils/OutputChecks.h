// The checks of an output file (platform::TextOutputFile) and of the set its
// run's outputs form: a file that did not open or was not written, or a set
// that could not take its place, becomes a tagged error whose message ends
// in the system's reason ("File write error (No space left on device)").
#ifndef CORVANE_UTILS_OUTPUTCHECKS_H
#define CORVANE_UTILS_OUTPUTCHECKS_H

#include <functional>
#include <string>

namespace platform {
class ReplacementSet;
class TextOutputFile;
}  // namespace platform

// Throw file_open_error / file_write_error when the file is not good, tagged
// with the file name and the description when they are not empty. A file
// opened on a folder counts as not opened.
void checkOpenedFile(const platform::TextOutputFile& file, const std::string& fileName,
                     const std::string& fileDescription);
void checkWrittenFile(const platform::TextOutputFile& file, const std::string& fileName,
                      const std::string& fileDescription);

// Puts a run's outputs in place together (platform::ReplacementSet::commit).
// A set that could not take its place (a rename or the disk failed: every
// output then has its earlier file back) is a file_write_error tagged with
// the output that failed, "Output <path> could not take the place of the
// earlier file." and the system's reason, followed by every output the
// rollback could not give back: "Output <path> keeps the new file; its
// earlier file is <hidden name>.", "Output <path> keeps the new file; there
// was none before." or "Output <path> is missing; its earlier file is <hidden
// name>.". False, with nothing thrown, when an output of the set failed
// before: its own error says so. An earlier file's hidden name that could
// not be removed goes to `warn`, the set in place or not: "The earlier
// <path> could not be removed and stays as <hidden name>." and the reason.
bool putOutputsInPlace(platform::ReplacementSet& outputs, const std::function<void(const std::string&)>& warn);

#endif
