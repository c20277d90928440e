// Small helpers of the stream-filter checks: byte strings written as numbers,
// readable hex dumps for failure messages, and the engines' chain protocol.
#ifndef CORVANE_TESTS_SIEVEFIXTURES_H
#define CORVANE_TESTS_SIEVEFIXTURES_H

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "streamfilters/StreamFilter.h"
#include "utils/SentenceMark.h"

namespace sieve {

// The sentence mark, short for the tables of cases.
const std::string M = SENTENCE_MARK;

// A string of the given byte values.
inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// "61 00 20" for failure messages about binary text.
inline std::string hex(const std::string& s) {
  std::string out;
  char digits[4];
  for (unsigned char c : s) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    if (!out.empty()) out += ' ';
    out += digits;
  }
  return out;
}

typedef std::vector<std::shared_ptr<StreamFilter>> Chain;

// Runs a chain as the engines do: each stage reads its predecessor's output
// from a fresh read/write string stream.
inline std::string runChain(const Chain& chain, const std::string& text) {
  std::unique_ptr<std::stringstream> current(new std::stringstream(text, std::ios::in | std::ios::out));
  for (const auto& stage : chain) {
    std::unique_ptr<std::stringstream> next(new std::stringstream(std::ios::in | std::ios::out));
    stage->filter(*current, *next);
    current = std::move(next);
  }
  return current->str();
}

}  // namespace sieve

#endif
