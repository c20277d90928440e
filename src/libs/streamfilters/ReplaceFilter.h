// Replaces literal substrings line by line by a fixed set of rules: at each
// position the longest left-hand side wins, the leftmost occurrence beats an
// overlapping later one, and replaced text is never searched again.
#ifndef CORVANE_STREAMFILTERS_REPLACEFILTER_H
#define CORVANE_STREAMFILTERS_REPLACEFILTER_H

#include <cstddef>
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
  // An Aho-Corasick automaton over the left-hand sides written backwards.
  // Run from the end of a line towards its start, its state after the byte
  // at p names every left-hand side that occurs at p, the longest first, so
  // the longest hit of every position costs a constant amortised number of
  // steps whatever the rules are: the time is linear in the line.
  struct Node {
    int rule;     // the left-hand side that ends here (read backwards), else -1
    int fail;     // the longest proper suffix of this node's text that is a node
    int longest;  // the longest left-hand side among this node and its fail chain, else -1
    std::vector<std::pair<unsigned char, int>> children;  // sorted by byte
  };

  void buildAutomaton();
  int child(int node, unsigned char byte) const;
  int step(int node, unsigned char byte) const;
  // Fills hits[p - from] with the longest rule occurring at p, or -1, for
  // every p in [from, to) of line.
  void findLongestHits(const std::string& line, std::size_t from, std::size_t to,
                       std::vector<int>& hits) const;
  // Applies all rules to one line (with its LF, if any) and writes the result.
  void replaceAll(const std::string& line, corvane::ByteSink& out, std::vector<int>& hits) const;

  std::map<std::string, std::string> rules;
  std::vector<Node> nodes;      // node 0 is the root, the empty text
  int rootChildren[256];        // the root's children, looked up directly
  std::vector<std::string> replacements;
  std::vector<std::size_t> lengths;  // of each rule's left-hand side
  std::size_t maxLength;             // of the longest left-hand side
};

#endif
