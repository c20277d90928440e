// Entry point of the Namefind console program:
//   Namefind input.txt names.txt        the proper-noun list
//   Namefind -r input.txt rules.txt     the replacement list for Tessel
#include <cstring>
#include <iostream>
#include <string>

#include "log/ConsoleLog.h"
#include "namefind/cli/NamefindCli.h"
#include "utils/ConsoleProgram.h"

namespace {

const char* const kReplacementOption = "-r";

int usage(const char* program) {
  std::cout << "Invalid number of parameters. Usage:\n"
            << program << " [-r] input.txt output.txt\n"
            << "    -r    output in replacement format\n"
            << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "Namefind";
  // An error nobody expected shows its own text on standard error.
  return runConsoleProgram({"", true, 1}, [&] {
    // The handlers stay installed until the process ends.
    installConsoleLogs();

    NamefindCli namefind;
    bool ranThrough = false;
    if (argc == 3) {
      if (std::strcmp(argv[1], kReplacementOption) == 0) return usage(program);
      ranThrough = namefind.run(argv[1], argv[2], "");
    } else if (argc == 4) {
      if (std::strcmp(argv[1], kReplacementOption) != 0) return usage(program);
      ranThrough = namefind.run(argv[2], "", argv[3]);
    } else {
      return usage(program);
    }
    // A run whose failure was only logged must not look like a success.
    return ranThrough ? 0 : 1;
  });
}
