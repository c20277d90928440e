// Entry point of the InputAudit program. Command-line arguments are ignored:
// the program always asks.
#include <iostream>
#include <string>

#include "exceptions/IoErrors.h"

#include "inputaudit/cli/AuditDialogue.h"
#include "utils/ConsoleProgram.h"

int main() {
  return runConsoleProgram({"", true, 1}, [] {
    try {
      return runAuditDialogue(std::cin, std::cout);
    } catch (const read_error& e) {
      // A file that could not be read whole: no finding, and no audit.
      std::cerr << e.what();
      if (const std::string* file = boost::get_error_info<err_filename>(e)) std::cerr << " File: " << *file;
      std::cerr << std::endl;
      return 1;
    }
  });
}
