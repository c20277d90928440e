/*
 * Stores each error as one entry across three vectors and reads it back by zero-based index,
 * asserting equal sizes around every insertion and lookup.
 */
#include "streamfilters/InputFormatException.h"

#include "exceptions/Assert.h"

InputFormatException::InputFormatException(const std::string& message) : std::runtime_error(message) {}

InputFormatException::~InputFormatException() {}

void InputFormatException::addError(const std::string& message, int lineNumber, const std::string& lineText) {
  checkConsistency();
  // Zero is reserved for the overload without a line, so callers must count from 1.
  CORVANE_ASSERT(lineNumber > 0);
  messageList.push_back(message);
  lineNumberList.push_back(lineNumber);
  lineTextList.push_back(lineText);
  checkConsistency();
}

void InputFormatException::addError(const std::string& message) {
  checkConsistency();
  messageList.push_back(message);
  lineNumberList.push_back(0);
  lineTextList.push_back(std::string());
  checkConsistency();
}

int InputFormatException::getErrorCount() const {
  checkConsistency();
  return static_cast<int>(lineNumberList.size());
}

std::string InputFormatException::getErrorMessage(int errorIdx) const {
  CORVANE_ASSERT(errorIdx >= 0);
  // getErrorCount() also compares the list sizes, so this bound holds for messageList too; with
  // two errors, index 2 fails.
  CORVANE_ASSERT(errorIdx < getErrorCount());
  return messageList[errorIdx];
}

int InputFormatException::getLineNumber(int errorIdx) const {
  CORVANE_ASSERT(errorIdx >= 0);
  CORVANE_ASSERT(errorIdx < getErrorCount());
  return lineNumberList[errorIdx];
}

std::string InputFormatException::getLineText(int errorIdx) const {
  CORVANE_ASSERT(errorIdx >= 0);
  CORVANE_ASSERT(errorIdx < getErrorCount());
  return lineTextList[errorIdx];
}

// Two comparisons cover all three lists, since both share lineNumberList.
void InputFormatException::checkConsistency() const {
  CORVANE_ASSERT(lineNumberList.size() == lineTextList.size());
  CORVANE_ASSERT(lineNumberList.size() == messageList.size());
}
