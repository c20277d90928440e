// The logs a console program writes to while it runs: the console (standard
// output, from level 2) and the system log. Every console program installs
// both at the start of its run and empties the log at its end.
#ifndef CORVANE_LOG_CONSOLELOG_H
#define CORVANE_LOG_CONSOLELOG_H

// Adds a console handler on standard output, then the system-log handler
// (which warns once on standard error and is left out when it cannot be set
// up).
void installConsoleLogs();

#endif
