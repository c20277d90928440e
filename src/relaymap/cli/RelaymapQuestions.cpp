// The questions RelaymapCLI asks when it is started without any argument: one
// word-tag file, the seed, the target or the central-word choice, and the two
// limits. Each question repeats until it gets an answer it can use; when
// standard input ends the program stops instead of asking for ever.
#include <cfloat>
#include <iostream>
#include <string>
#include <vector>

#include "relaymap/cli/RelaymapCLI.h"
#include "utils/ConsolePrompt.h"
#include "utils/StringFunc.h"

namespace {

ConsolePrompt relaymapPrompt() {
  return ConsolePrompt(
      std::cin, std::cout,
      {"ERROR: Standard input ended before all questions were answered.", "Relaymap program terminated"}, 1);
}

// A whole number above 0.
int askPositiveNumber(ConsolePrompt& prompt, const std::string& question) {
  for (;;) {
    int number = 0;
    if (!parseInt(prompt.ask(question), number)) {
      std::cout << "Invalid number entered. Please reenter number:" << "\n";
    } else if (number <= 0) {
      std::cout << "Please input a number greater than 0." << "\n";
    } else {
      return number;
    }
  }
}

}  // namespace

void RelaymapCLI::interactive(std::vector<std::string>& files) {
  ConsolePrompt prompt = relaymapPrompt();
  // "must to be" is the program's own wording, kept as users know it.
  std::cout << "Two files will be used: *.wtg and *.ptg" << "\n"
            << "They must to be located in the same directory (folder) and have the same base name." << "\n";

  files.push_back(prompt.askForFile("What is the name of the *.wtg file you wish to analyze? : "));

  seedWord = prompt.ask("What is the seed word? : ");

  // The choice is explained again before every repeated question.
  const std::string choice = "You can choose target word or you can use the most central word in the network.";
  std::cout << choice << "\n";
  useCentralWord = !prompt.askYesNo("Do you want to choose target word from *.wtg file? (yes/no) : ",
                                    "Please enter, yes or no.\n" + choice);

  if (useCentralWord) {
    std::cout << "The most central word in the network will be used as the target. " << "\n";
  } else {
    targetWord = prompt.ask("What is the target word from the *.wtg file? : ");
  }

  maxPathSize = askPositiveNumber(prompt, "Maximum distance between seed and target? : ");
  maxPathWeight = DBL_MAX;
  numberOfPaths = askPositiveNumber(prompt, "Desired number of strings in the output? : ");
}
