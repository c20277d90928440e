// The replacement filter's rule written the plain way, for the checks and the
// fuzz target to compare the filter with: per line (with its LF), every
// occurrence of every left-hand side in a table by position, the longest
// winning at each position, then a left-to-right walk that skips what a
// replacement covered.
#ifndef CORVANE_TESTS_SUPPORT_REPLACEBYTABLE_H
#define CORVANE_TESTS_SUPPORT_REPLACEBYTABLE_H

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace corvane_test {

inline std::string replaceByPositionTable(const std::map<std::string, std::string>& rules, const std::string& text) {
  std::string result;
  std::size_t lineStart = 0;
  for (;;) {
    std::size_t lf = text.find('\n', lineStart);
    std::size_t lineEnd = lf == std::string::npos ? text.size() : lf + 1;
    std::string line = text.substr(lineStart, lineEnd - lineStart);
    std::map<std::size_t, std::pair<std::size_t, const std::string*>> hits;
    for (const auto& rule : rules) {
      for (std::size_t p = line.find(rule.first); p != std::string::npos; p = line.find(rule.first, p + 1)) {
        auto found = hits.find(p);
        if (found == hits.end() || found->second.first < rule.first.size()) {
          hits[p] = std::make_pair(rule.first.size(), &rule.second);
        }
      }
    }
    std::size_t cursor = 0;
    for (const auto& hit : hits) {
      if (hit.first < cursor) continue;
      result += line.substr(cursor, hit.first - cursor) + *hit.second.second;
      cursor = hit.first + hit.second.first;
    }
    if (cursor < line.size()) result += line.substr(cursor);
    if (lf == std::string::npos) break;
    lineStart = lineEnd;
  }
  return result;
}

}  // namespace corvane_test

#endif
