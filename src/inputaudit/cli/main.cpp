// Entry point of the InputAudit program. Command-line arguments are ignored:
// the program always asks.
#include <clocale>
#include <iostream>

#include "inputaudit/cli/AuditDialogue.h"

int main() {
  std::setlocale(LC_ALL, "C");
  return runAuditDialogue(std::cin, std::cout);
}
