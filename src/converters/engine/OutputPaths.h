// Checks on an output path made before anything is opened for writing, so
// that a refused or failed run leaves every existing file as it was.
#ifndef CORVANE_CONVERTERS_ENGINE_OUTPUTPATHS_H
#define CORVANE_CONVERTERS_ENGINE_OUTPUTPATHS_H

#include <string>

// True when `output` names the file `input` names, however either is spelt;
// then the refusal is logged at error level. Writing there would destroy the
// input while it is still the only copy of the data.
bool refusesInputAsOutput(const std::string& output, const std::string& input);

// Whether a file could be created or replaced at `path`, judged without
// opening it: an existing file must be writable and not a folder, a new one
// needs an existing, writable folder.
bool couldCreateFile(const std::string& path);

#endif
