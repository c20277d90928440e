// The log file of one comparison run, kept beside the first input under its
// name with ".log" appended. Both front ends start it the same way, once
// every file the run is to write has been checked against the files it reads.
#ifndef CORVANE_DEVSCORE_ENGINE_RUNLOG_H
#define CORVANE_DEVSCORE_ENGINE_RUNLOG_H

#include <string>
#include <vector>

#include "platform/WritePlan.h"

// Adds a handler on the log of a run that reads `inputs` and writes the
// table `output`; the log owns it from then on. Nothing is written before
// the run log and then the table have been checked against every input,
// against `otherFiles` (files of the call that the run must not write over,
// such as a bridge's exchange files) and against each other, by where a
// write would land (links, other spellings). Throws io_error with a message
// that names both files when one would overwrite the other, and with "File
// could not be created: " and the log's path when the log cannot be made.
void addRunLog(const std::vector<std::string>& inputs, const std::string& output,
               const std::vector<platform::WritePlan::File>& otherFiles = {});

#endif
