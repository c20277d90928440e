// OrdmeshExport: a Pajek network as node and link tables beside it. The path
// comes from the first argument, or is asked for.
#include <iostream>
#include <string>

#include "converters/export/OrdmeshExport.h"
#include "utils/ConsoleProgram.h"
#include "utils/ConsolePrompt.h"

int main(int argc, char** argv) {
  return runConsoleProgram({"", true, 1}, [&] {
    std::string path;
    if (argc > 1) {
      path = argv[1];
    } else {
      ConsolePrompt prompt(std::cin, std::cout, {"Program terminated"}, 1);
      path = prompt.askLine("Please enter the file name of the file you wish to convert to csv format:");
    }
    const int status = exportPajekTables(path, std::cout);
    std::cout << "Program terminated" << std::endl;
    return status;
  });
}
