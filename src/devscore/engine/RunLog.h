// The log file of one comparison run, kept beside the first input under its
// name with ".log" appended. Both front ends open it the same way.
#ifndef CORVANE_DEVSCORE_ENGINE_RUNLOG_H
#define CORVANE_DEVSCORE_ENGINE_RUNLOG_H

#include <string>

// Adds a handler on that file to the log, which owns it from then on. When
// the file cannot be created (its folder is missing, it is a folder) the
// reason is logged as an error and the result is false.
bool addRunLog(const std::string& firstInput);

#endif
