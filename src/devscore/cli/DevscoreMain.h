// The main function the three z-test programs share: arguments, logs, one
// run of the program's engine and the exit status.
#ifndef CORVANE_DEVSCORE_CLI_DEVSCOREMAIN_H
#define CORVANE_DEVSCORE_CLI_DEVSCOREMAIN_H

#include <functional>
#include <memory>

#include "devscore/engine/DevscoreBase.h"

// Command line: first input, second input, output table; later arguments are
// ignored. Exit status 1 for too few arguments, a table or run log that
// would overwrite a file of the run, a run log that cannot be created, a run
// that failed or an unexpected error (its text on standard error); 0 when
// the table was written.
int devscoreMain(int argc, char** argv, const std::function<std::unique_ptr<DevscoreBase>()>& makeEngine);

#endif
