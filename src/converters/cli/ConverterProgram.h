// The main function Ordmesh, VtxExport and ArcExport share: a fixed number of
// arguments, the console and system logs while the work runs, and an exit
// status that says whether the output was written.
#ifndef CORVANE_CONVERTERS_CLI_CONVERTERPROGRAM_H
#define CORVANE_CONVERTERS_CLI_CONVERTERPROGRAM_H

#include <functional>

// Prints `usage` and returns 1 unless there are exactly `argumentCount`
// arguments; the argument count is tested before any log is installed.
// Otherwise runs `convert` on the arguments with the console and the system
// log installed, empties the log and returns 0 when `convert` says its
// output was written, 1 when it failed. An error `convert` lets out ends the
// program with its text on standard error and status 1.
int runConverterProgram(int argc, char** argv, int argumentCount, const char* usage,
                        const std::function<bool(char** arguments)>& convert);

#endif
