// Replaces literal substrings line by line by a fixed set of rules: at each
// position the longest left-hand side wins, the leftmost occurrence beats an
// overlapping later one, and replaced text is never searched again.
#ifndef CORVANE_STREAMFILTERS_REPLACEFILTER_H
#define CORVANE_STREAMFILTERS_REPLACEFILTER_H

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "streamfilters/StreamFilter.h"

namespace corvane {
class ByteSink;
}

class ReplaceFilter : public StreamFilter {
 public:
  // Any map is taken as it is, the empty left-hand side included.
  explicit ReplaceFilter(std::map<std::string, std::string> rules);
  // One rule per line: left-hand side, seperator, right-hand side. Every bad
  // line is collected, and one InputFormatException "Initialization of
  // ReplaceFilter failed." is thrown after the last line if there was any.
  ReplaceFilter(std::istream& ruleFile, std::string seperator);

  void filter(std::istream& in, std::ostream& out) override;

 private:
  // A byte trie of the left-hand sides, so that finding the longest one at a
  // position costs one step per matching byte however many rules there are.
  struct TrieNode {
    int rule;  // index into replacements when a left-hand side ends here, else -1
    std::vector<std::pair<unsigned char, int>> children;  // sorted by byte
  };

  void buildTrie();
  int child(int node, unsigned char byte) const;
  // Applies all rules to one line (with its LF, if any) and writes the result.
  void replaceAll(const std::string& line, corvane::ByteSink& out) const;

  std::map<std::string, std::string> rules;
  std::vector<TrieNode> trie;     // node 0 is the root
  int rootChildren[256];          // the root's children, looked up directly
  std::vector<std::string> replacements;
};

#endif
