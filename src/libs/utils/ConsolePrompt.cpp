/*
 * Puts questions on one stream and reads the answers from another. Each question passes through
 * askLine, which writes the prompt and reads one line; ask trims it, and the repeating questions
 * call ask until an answer passes. Their loops hold no test for ended input: inputEnded throws
 * from beneath them, and that exception gets them out.
 */
#include "utils/ConsolePrompt.h"

#include <utility>

#include "utils/ConsoleProgram.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

ConsolePrompt::ConsolePrompt(std::istream& in, std::ostream& out, std::vector<std::string> endedLines,
                             int endedStatus)
    : in(in), out(out), endedLines(std::move(endedLines)), endedStatus(endedStatus) {}

std::string ConsolePrompt::askLine(const std::string& prompt) {
  out << prompt << std::flush;
  std::string answer;
  if (!readTextLine(in, answer)) inputEnded();
  return answer;
}

std::string ConsolePrompt::ask(const std::string& prompt) {
  std::string answer = askLine(prompt);
  trimStringRef(answer);
  return answer;
}

std::string ConsolePrompt::askUntil(const std::string& prompt, const std::function<bool(const std::string&)>& accept,
                                    const std::string& reask) {
  for (;;) {
    std::string answer = ask(prompt);
    if (accept(answer)) return answer;
    if (!reask.empty()) out << reask << "\n";
  }
}

std::string ConsolePrompt::askForFile(const std::string& prompt) {
  for (;;) {
    std::string answer = ask(prompt);
    if (canOpenFile(answer)) return answer;
    out << "cannot open " << answer << "\n"
        << "Please reenter filename" << "\n";
  }
}

bool ConsolePrompt::askYesNo(const std::string& prompt, const std::string& reask) {
  // Set only when y or yes is accepted, so it is still false when n or no ends the loop. "YES" is
  // lowered and counts; "yep" is asked again.
  bool yes = false;
  askUntil(
      prompt,
      [&yes](const std::string& answer) {
        const std::string word = toLowerCaseCpy(answer);
        if (word == "y" || word == "yes") {
          yes = true;
          return true;
        }
        return word == "n" || word == "no";
      },
      reask);
  return yes;
}

void ConsolePrompt::inputEnded() {
  out << "\n";
  for (const std::string& line : endedLines) out << line << "\n";
  out.flush();
  throw ProgramEnd{endedStatus};
}
