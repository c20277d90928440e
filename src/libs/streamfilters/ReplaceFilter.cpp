#include "streamfilters/ReplaceFilter.h"

#include <algorithm>

#include "exceptions/Assert.h"
#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "streamfilters/InputFormatException.h"
#include "utils/StringFunc.h"

ReplaceFilter::ReplaceFilter(std::map<std::string, std::string> rules) : rules(std::move(rules)) {
  buildTrie();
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
  buildTrie();
}

void ReplaceFilter::buildTrie() {
  trie.assign(1, TrieNode{-1, {}});
  std::fill(rootChildren, rootChildren + 256, -1);
  replacements.clear();
  for (const auto& rule : rules) {
    int node = 0;
    for (char c : rule.first) {
      unsigned char byte = static_cast<unsigned char>(c);
      int next = child(node, byte);
      if (next < 0) {
        next = static_cast<int>(trie.size());
        trie.push_back(TrieNode{-1, {}});
        if (node == 0) {
          rootChildren[byte] = next;
        } else {
          auto& children = trie[node].children;
          auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(byte, -1));
          children.insert(at, std::make_pair(byte, next));
        }
      }
      node = next;
    }
    trie[node].rule = static_cast<int>(replacements.size());
    replacements.push_back(rule.second);
  }
}

int ReplaceFilter::child(int node, unsigned char byte) const {
  if (node == 0) return rootChildren[byte];
  const auto& children = trie[node].children;
  auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(byte, -1));
  return (at != children.end() && at->first == byte) ? at->second : -1;
}

void ReplaceFilter::replaceAll(const std::string& line, corvane::ByteSink& out) const {
  const std::size_t size = line.size();
  const int emptyRule = trie[0].rule;  // a left-hand side "" occurs at every position
  std::size_t copied = 0;              // line[copied, pos) is still to be written as it is
  std::size_t pos = 0;
  while (pos <= size) {
    int best = emptyRule;
    std::size_t bestLength = 0;
    int node = 0;
    for (std::size_t at = pos; at < size; ++at) {
      node = child(node, static_cast<unsigned char>(line[at]));
      if (node < 0) break;
      if (trie[node].rule >= 0) {
        best = trie[node].rule;
        bestLength = at + 1 - pos;
      }
    }
    if (best < 0) {
      ++pos;
      continue;
    }
    out.write(line.data() + copied, pos - copied);
    out.write(replacements[best]);
    // After an empty left-hand side the byte at pos is still text of its own.
    copied = pos + bestLength;
    pos += bestLength > 0 ? bestLength : 1;
  }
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
  bool lineEnded = true;
  while (lineEnded) {
    line.clear();
    lineEnded = source.readLine(line, true);
    replaceAll(line, sink);
  }
  source.finish(std::ios::eofbit | std::ios::failbit);
  sink.flush();
}
