// The questions TesselCLI asks when it is started without any argument: one
// text file and every option the command line offers except the list file,
// "-nobom" and "-outputclean". Each question repeats until it gets an answer
// it can use.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tessel/cli/TesselCLI.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// One trimmed answer line. Once standard input has ended no answer can come
// any more, and asking again would loop for ever: say so and stop.
std::string readAnswer() {
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cout << "\n"
              << "ERROR: Standard input ended before all questions were answered." << "\n"
              << "Tessel program terminated" << std::endl;
    std::exit(1);
  }
  trimStringRef(answer);
  return answer;
}

std::string ask(const char* prompt) {
  std::cout << prompt << std::flush;
  return readAnswer();
}

// A list file question: "none" chooses no list, a file that opens chooses it.
void askListFile(const char* question, const char* prompt, std::string& fileName, bool& enabled) {
  enabled = false;
  for (;;) {
    std::cout << question << "\n";
    fileName = ask(prompt);
    if (fileName == "none") return;
    if (canOpenFile(fileName)) {
      enabled = true;
      return;
    }
    std::cout << "Cannot open " << fileName << "\n"
              << "Please reenter filename" << "\n";
  }
}

void askYesNo(const char* prompt, const char* reask, bool& answerYes) {
  for (;;) {
    std::string answer = ask(prompt);
    toLowerCaseRef(answer);
    if (answer == "y" || answer == "yes") {
      answerYes = true;
      return;
    }
    if (answer == "n" || answer == "no") {
      answerYes = false;
      return;
    }
    std::cout << reask << "\n";
  }
}

const char* const kInvalidNumber = "Invalid number entered. Please reenter number:";
const char* const kRespondYesNo = "Please respond (yes or no)";

}  // namespace

void TesselCLI::interactive(std::vector<std::string>& files) {
  std::cout << "\n";

  for (;;) {
    const std::string textFile = ask("What is the name of the textfile you wish to analyze? : ");
    if (canOpenFile(textFile)) {
      files.push_back(textFile);
      break;
    }
    std::cout << "cannot open " << textFile << "\n"
              << "Please reenter filename" << "\n";
  }

  askListFile("What is the name of the drop list file?", "If there is none, type 'none': ", config.dropFile,
              config.doDrop);
  askListFile("What is the name of the include list file?", "If there is none, type 'none': ",
              config.includeFile, config.doInclude);
  askListFile("What is the name of the replace list file?", "If there is none, type 'none': ",
              config.replaceFile, config.doReplace);
  askListFile("What is the name of the select list file?", "If no selection file, type 'none'. : ",
              config.selectFile, config.doSelect);

  for (;;) {
    int number = 0;
    if (parseInt(ask("Drop words occurring less often than N times: N = "), number) && number >= 0) {
      config.minWordFreq = number;
      break;
    }
    std::cout << kInvalidNumber << "\n";
  }
  for (;;) {
    double number = 0.0;
    if (parseDouble(ask("Drop words-pairs occurring less often than N times: N = "), number) && number >= 0.0) {
      config.minPairFreq = number;
      break;
    }
    std::cout << kInvalidNumber << "\n";
  }

  askYesNo("Preserve wordpair order? (yes/no) : ", "Please enter, yes or no.", config.preserveOrder);
  askYesNo("Keep strings which include numbers? (yes/no) : ", kRespondYesNo, config.includeNumbers);
  askYesNo("Perform analysis at sentence level? (yes/no) : ", kRespondYesNo, config.linkUntilSentenceEnd);

  for (;;) {
    int number = 0;
    if (!parseInt(ask("Maximum link steps included in analysis? (1-32) : "), number)) {
      std::cout << kInvalidNumber << "\n";
    } else if (number < 1 || number > 32) {
      std::cout << "Please input a number between 1 and 32 inclusive." << "\n";
    } else {
      config.linkSteps = number;
      break;
    }
  }

  std::cout << "Select Linkage Strength Method:" << "\n"
            << "(1)\tStep(X) = 1; :No decay" << "\n"
            << "(2)\tStep(X) = 1 - (X-1)/MAXSTEPS :Linear decay" << "\n"
            << "(3)\tStep(X) = 1/2exp(X-1) :Exponential decay" << "\n";
  for (;;) {
    const std::string answer = ask("Select linkage strength method: ");
    if (answer == "1") {
      config.strength = CONSTANT;
    } else if (answer == "2") {
      config.strength = LINEAR;
    } else if (answer == "3") {
      config.strength = EXPONENTIAL;
    } else {
      std::cout << "Please input a selection between 1 and 3 inclusive." << "\n";
      continue;
    }
    break;
  }

  askYesNo("Perform analysis with Porter stemming algorithm? (yes/no) : ", kRespondYesNo, config.porter);
  askYesNo("Use Chinese filter? (yes/no) : ", kRespondYesNo, config.chineseFilter);
}
