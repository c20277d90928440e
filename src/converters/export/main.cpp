// OrdmeshExport: a Pajek network as node and link tables beside it. The path
// comes from the first argument, or is asked for.
#include <iostream>
#include <string>

#include "converters/export/OrdmeshExport.h"
#include "utils/ConsoleProgram.h"
#include "utils/ConsolePrompt.h"

namespace {

// Every run ends with this line: after the tables, after an error, when no
// path came, and when an error nobody expected ends it.
const char* const kTerminated = "Program terminated";

}  // namespace

int main(int argc, char** argv) {
  return runConsoleProgram({kTerminated, true, 1}, [&] {
    std::string path;
    if (argc > 1) {
      path = argv[1];
    } else {
      ConsolePrompt prompt(std::cin, std::cout, {kTerminated}, 1);
      path = prompt.askLine("Please enter the file name of the file you wish to convert to csv format:");
    }
    const int status = exportPajekTables(path, std::cout);
    std::cout << kTerminated << std::endl;
    return status;
  });
}
