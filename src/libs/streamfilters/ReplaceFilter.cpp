#include "streamfilters/ReplaceFilter.h"

#include <algorithm>

#include "exceptions/Assert.h"
#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "streamfilters/InputFormatException.h"
#include "utils/StringFunc.h"

namespace {

// Positions whose hits are found in one backward run. A run starts far enough
// past its window that every hit starting inside is seen whole, so runs cost
// at most twice the line and the hit table stays small for any line.
constexpr std::size_t kMinWindow = 1 << 14;

}  // namespace

ReplaceFilter::ReplaceFilter(std::map<std::string, std::string> rules) : rules(std::move(rules)) {
  buildAutomaton();
}

ReplaceFilter::ReplaceFilter(std::istream& ruleFile, std::string seperator) {
  CORVANE_ASSERT(!seperator.empty());
  InputFormatException errors("Initialization of ReplaceFilter failed.");
  int lineNumber = 0;
  std::string line;
  while (ruleFile.good()) {
    std::getline(ruleFile, line);
    ++lineNumber;  // blank lines count too: numbers are physical lines
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trimStringCpy(line).empty()) continue;

    std::string::size_type first = line.find(seperator);
    if (first == std::string::npos) {
      errors.addError("Seperator (" + seperator + ") not found.", lineNumber, line);
    } else if (first == 0) {
      errors.addError("No left-hand side found.", lineNumber, line);
    } else if (line.rfind(seperator) != first) {
      // rfind also sees occurrences that overlap the first one.
      errors.addError("Found multiple seperators (" + seperator + ").", lineNumber, line);
    } else {
      rules[line.substr(0, first)] = line.substr(first + seperator.size());
    }
  }
  if (errors.getErrorCount() > 0) throw errors;
  buildAutomaton();
}

void ReplaceFilter::buildAutomaton() {
  nodes.assign(1, Node{-1, 0, -1, {}});
  std::fill(rootChildren, rootChildren + 256, -1);
  replacements.clear();
  lengths.clear();
  maxLength = 0;

  // The trie of the left-hand sides read from their last byte to their first.
  for (const auto& rule : rules) {
    int node = 0;
    for (auto c = rule.first.rbegin(); c != rule.first.rend(); ++c) {
      unsigned char byte = static_cast<unsigned char>(*c);
      int next = child(node, byte);
      if (next < 0) {
        next = static_cast<int>(nodes.size());
        nodes.push_back(Node{-1, 0, -1, {}});
        if (node == 0) {
          rootChildren[byte] = next;
        } else {
          auto& children = nodes[node].children;
          auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(byte, -1));
          children.insert(at, std::make_pair(byte, next));
        }
      }
      node = next;
    }
    nodes[node].rule = static_cast<int>(replacements.size());
    replacements.push_back(rule.second);
    lengths.push_back(rule.first.size());
    maxLength = std::max(maxLength, rule.first.size());
  }

  // Fail links and longest rules breadth first: a node's fail target is
  // shallower, so it is complete when the node is reached. A rule that is a
  // suffix of a node's text lies on its fail chain, the longer ones first.
  nodes[0].longest = nodes[0].rule;  // the empty left-hand side, if any
  std::vector<int> queue;
  for (int byte = 0; byte < 256; ++byte) {
    if (rootChildren[byte] >= 0) queue.push_back(rootChildren[byte]);
  }
  for (int& n : queue) nodes[n].fail = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int node = queue[head];
    nodes[node].longest = nodes[node].rule >= 0 ? nodes[node].rule : nodes[nodes[node].fail].longest;
    for (const auto& edge : nodes[node].children) {
      nodes[edge.second].fail = step(nodes[node].fail, edge.first);
      queue.push_back(edge.second);
    }
  }
}

int ReplaceFilter::child(int node, unsigned char byte) const {
  if (node == 0) return rootChildren[byte];
  const auto& children = nodes[node].children;
  auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(byte, -1));
  return (at != children.end() && at->first == byte) ? at->second : -1;
}

int ReplaceFilter::step(int node, unsigned char byte) const {
  for (;;) {
    int next = child(node, byte);
    if (next >= 0) return next;
    if (node == 0) return 0;
    node = nodes[node].fail;
  }
}

void ReplaceFilter::findLongestHits(const std::string& line, std::size_t from, std::size_t to,
                                    std::vector<int>& hits) const {
  // The state at p depends on no more than maxLength bytes from p on, so the
  // run may start from the root that far past the window.
  const std::size_t start = std::min(line.size(), to + maxLength);
  hits.resize(to - from);
  int node = 0;
  for (std::size_t at = start; at > to; --at) node = step(node, static_cast<unsigned char>(line[at - 1]));
  for (std::size_t at = to; at > from; --at) {
    node = step(node, static_cast<unsigned char>(line[at - 1]));
    hits[at - 1 - from] = nodes[node].longest;
  }
}

void ReplaceFilter::replaceAll(const std::string& line, corvane::ByteSink& out, std::vector<int>& hits) const {
  const std::size_t size = line.size();
  const std::size_t window = std::max(kMinWindow, maxLength);
  std::size_t copied = 0;  // line[copied, pos) is still to be written as it is
  std::size_t pos = 0;     // where the next hit may start
  auto replace = [&](int rule) {
    out.write(line.data() + copied, pos - copied);
    out.write(replacements[rule]);
    // After an empty left-hand side the byte at pos is still text of its own.
    copied = pos + lengths[rule];
    pos += lengths[rule] > 0 ? lengths[rule] : 1;
  };
  while (pos < size) {
    const std::size_t from = pos;
    const std::size_t to = std::min(size, from + window);
    findLongestHits(line, from, to, hits);
    while (pos < to) {
      int rule = hits[pos - from];
      if (rule < 0) {
        ++pos;
      } else {
        replace(rule);
      }
    }
  }
  // Only an empty left-hand side stands at the line's end.
  if (pos == size && nodes[0].rule >= 0) replace(nodes[0].rule);
  if (copied < size) out.write(line.data() + copied, size - copied);
}

void ReplaceFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  if (!in.good()) return;
  // Each line keeps its LF, so a left-hand side ending in LF matches only at
  // a line end and none matches across two lines. The text after the last LF
  // (possibly nothing) is a line of its own.
  std::string line;
  std::vector<int> hits;
  bool lineEnded = true;
  while (lineEnded) {
    line.clear();
    lineEnded = source.readLine(line, true);
    replaceAll(line, sink, hits);
  }
  source.finish(std::ios::eofbit | std::ios::failbit);
  sink.flush();
}
