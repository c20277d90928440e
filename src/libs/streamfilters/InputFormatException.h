// Reports everything wrong with a line-oriented input in one throw: a reader
// records each bad line (message, 1-based line number, line text), reads on,
// and throws once after the last line if anything was recorded.
#ifndef CORVANE_STREAMFILTERS_INPUTFORMATEXCEPTION_H
#define CORVANE_STREAMFILTERS_INPUTFORMATEXCEPTION_H

#include <stdexcept>
#include <string>
#include <vector>

class InputFormatException : public std::runtime_error {
 public:
  // message says what failed as a whole; the recorded errors say why.
  explicit InputFormatException(const std::string& message);
  InputFormatException(const InputFormatException& other) = default;
  ~InputFormatException() override;

  void addError(const std::string& message, int lineNumber, const std::string& lineText);
  // An error of the input as a whole: line number 0, empty line text.
  void addError(const std::string& message);

  int getErrorCount() const;
  std::string getErrorMessage(int errorIdx) const;
  int getLineNumber(int errorIdx) const;
  std::string getLineText(int errorIdx) const;

 private:
  void checkConsistency() const;

  // Parallel lists: entry i of each describes error i, in the order added.
  std::vector<int> lineNumberList;
  std::vector<std::string> lineTextList;
  std::vector<std::string> messageList;
};

#endif
