// Checks on an output path made before anything is opened for writing, so
// that a refused or failed run leaves every existing file as it was.
#ifndef CORVANE_CONVERTERS_ENGINE_OUTPUTPATHS_H
#define CORVANE_CONVERTERS_ENGINE_OUTPUTPATHS_H

#include <optional>
#include <string>

#include "platform/WritePlan.h"

// True when there is a clash; then the refusal, naming both files, is logged
// at error level. Writing there would destroy a file the run still needs,
// perhaps the only copy of the data.
bool refusesClash(const std::optional<platform::WritePlan::Clash>& clash);

// Whether a file could be created or replaced at `path`, judged without
// opening it: an existing file must be writable and not a folder, a new one
// needs an existing, writable folder. When not, `reason` is the system's
// error number for it.
bool couldCreateFile(const std::string& path, int& reason);

#endif
