// Entry point of the InputAudit program. Command-line arguments are ignored:
// the program always asks.
#include <iostream>

#include "inputaudit/cli/AuditDialogue.h"
#include "utils/ConsoleProgram.h"

int main() {
  return runConsoleProgram({"", true, 1}, [] { return runAuditDialogue(std::cin, std::cout); });
}
