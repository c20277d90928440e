// The InputAudit dialogue: asks for the four data files of one Tessel run,
// any of which may be skipped, validates those given and prints the first
// ten findings and how many more there are.
#ifndef CORVANE_INPUTAUDIT_CLI_AUDITDIALOGUE_H
#define CORVANE_INPUTAUDIT_CLI_AUDITDIALOGUE_H

#include <istream>
#include <ostream>

// Returns the exit status: 0 after the dialogue, whatever it found. When the
// input ends before every question is answered, one line says so and the
// process exits with 1.
int runAuditDialogue(std::istream& in, std::ostream& out);

#endif
