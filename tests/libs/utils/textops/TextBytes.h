// Small helpers for the string-function checks: byte strings written as
// numbers, and a readable form of any byte string for failure messages.
#ifndef CORVANE_TESTS_TEXTOPS_TEXTBYTES_H
#define CORVANE_TESTS_TEXTOPS_TEXTBYTES_H

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// A string of the given byte values, NUL bytes included.
inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Printable ASCII as is, every other byte as \xNN, in double quotes.
inline std::string shown(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

inline std::string shown(const std::vector<std::string>& tokens) {
  std::string out = "[";
  for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? ", " : "") + shown(tokens[i]);
  return out + "]";
}

#endif
