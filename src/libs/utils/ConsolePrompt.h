// The question-and-answer helpers of the interactive console programs: write
// a prompt, read one answer line, ask again until the answer can be used.
// When standard input ends before the dialogue is complete no answer can come
// any more: the prompt writes its closing lines and ends the program's run
// with the status it was given (ProgramEnd), instead of asking for ever.
#ifndef CORVANE_UTILS_CONSOLEPROMPT_H
#define CORVANE_UTILS_CONSOLEPROMPT_H

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

class ConsolePrompt {
 public:
  // `endedLines` are written, each followed by a line end, after an empty
  // line once input has ended; then ProgramEnd{endedStatus} is thrown for
  // the program's frame (runConsoleProgram) to return.
  ConsolePrompt(std::istream& in, std::ostream& out, std::vector<std::string> endedLines, int endedStatus);

  // Writes the prompt (flushed, no line end) and returns the answer line,
  // trimmed of controls and spaces at both ends.
  std::string ask(const std::string& prompt);

  // The next answer line, untrimmed but without a trailing CR, after
  // writing the prompt.
  std::string askLine(const std::string& prompt);

  // Asks until `accept` takes the answer; after each refusal writes `reask`
  // (with a line end) unless it is empty. Returns the accepted answer.
  std::string askUntil(const std::string& prompt, const std::function<bool(const std::string&)>& accept,
                       const std::string& reask);

  // Asks until the answer names a file that opens; after each that does
  // not, writes "cannot open " with the answer and "Please reenter filename",
  // each on a line of its own. Returns the file's name.
  std::string askForFile(const std::string& prompt);

  // Asks until the answer is y, yes, n or no in any case.
  bool askYesNo(const std::string& prompt, const std::string& reask);

  // The output stream, for lines between questions.
  std::ostream& output() { return out; }

 private:
  [[noreturn]] void inputEnded();

  std::istream& in;
  std::ostream& out;
  std::vector<std::string> endedLines;
  int endedStatus;
};

#endif
