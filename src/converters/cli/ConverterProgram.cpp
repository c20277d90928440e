#include "converters/cli/ConverterProgram.h"

#include <iostream>

#include "log/ConsoleLog.h"
#include "log/Log.h"
#include "utils/ConsoleProgram.h"

int runConverterProgram(int argc, char** argv, int argumentCount, const char* usage,
                        const std::function<bool(char** arguments)>& convert) {
  // The work logs its own failures; what escapes it is not one of them, and
  // its own text is all there is to tell.
  return runConsoleProgram({"", true, 1}, [&] {
    if (argc != argumentCount + 1) {
      std::cout << usage << std::endl;
      return 1;
    }
    installConsoleLogs();
    const bool converted = convert(argv + 1);
    Log::getInstance().clear();
    return converted ? 0 : 1;
  });
}
