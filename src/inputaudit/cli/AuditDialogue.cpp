#include "inputaudit/cli/AuditDialogue.h"

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "inputaudit/engine/FileKind.h"
#include "inputaudit/engine/InputAuditor.h"
#include "utils/ConsolePrompt.h"
#include "utils/ErrorLineLimit.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

const std::size_t kMaxPrintedErrors = 10;

struct Question {
  int kind;
  const char* text;
};

const Question kQuestions[] = {
    {FileKind::WTG, "Enter path to .*wtg file or 'none' to skip: "},
    {FileKind::WRD, "Enter path to .*wrd file or 'none' to skip: "},
    {FileKind::PTG, "Enter path to .*ptg file or 'none' to skip: "},
    {FileKind::PR, "Enter path to .*pr file or 'none' to skip: "},
};

const char* errorPrefix(int kind) {
  switch (kind) {
    case FileKind::WTG: return "Error in wtg file on line ";
    case FileKind::PTG: return "Error in ptg file on line ";
    case FileKind::WRD: return "Error in wrd file on line ";
    default: return "Error in pr file on line ";
  }
}

// Answers are single words: a typed line may hold several, which answer the
// following questions in turn, and a path cannot hold a space.
class Answers {
 public:
  explicit Answers(ConsolePrompt& prompt) : prompt(prompt) {}

  // Writes the text, then takes the next word typed, reading new lines only
  // when no word of an earlier line is left.
  std::string next(const std::string& text) {
    prompt.output() << text << std::flush;
    while (pending.empty()) {
      std::istringstream line(prompt.askLine(""));
      for (std::string word = readToken(line); !word.empty(); word = readToken(line)) pending.push_back(word);
    }
    std::string answer = pending.front();
    pending.pop_front();
    trimStringRef(answer);
    return answer;
  }

 private:
  ConsolePrompt& prompt;
  std::deque<std::string> pending;
};

void askPaths(Answers& answers, InputAuditor& auditor) {
  for (const Question& question : kQuestions) {
    std::string answer = answers.next(question.text);
    while (answer != "none" && !auditor.setPath(question.kind, answer)) {
      answer = answers.next("File doesn't exist or cannot be opened. Try again: ");
    }
  }
}

void printErrors(std::ostream& out, const InputAuditor& auditor) {
  std::vector<int> kinds;
  std::vector<int> lines;
  std::vector<std::string> messages;
  auditor.getErrors(kinds, lines, messages);
  out << "\n";
  if (messages.empty()) out << "No error found.\n";
  corvane::ErrorLineLimit shown(kMaxPrintedErrors);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (shown.admit()) out << errorPrefix(kinds[i]) << lines[i] << " : " << messages[i] << "\n";
  }
  // Whoever fixes the first errors should know how many wait behind them.
  if (shown.hidden() > 0) out << shown.closingLine() << "\n";
  out << "\n";
}

}  // namespace

int runAuditDialogue(std::istream& in, std::ostream& out) {
  ConsolePrompt prompt(in, out, {"ERROR: Standard input ended before all questions were answered."}, 1);
  Answers answers(prompt);
  InputAuditor auditor;
  askPaths(answers, auditor);
  if (!auditor.hasAnyPath()) {
    out << "Not able to validated. Make sure that you enter at least on valid path. Exiting." << std::flush;
    return 0;
  }
  auditor.validate();
  printErrors(out, auditor);
  out.flush();
  return 0;
}
