#include "namefind/engine/NounIndex.h"

#include <limits>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"

namespace {

// Node and word numbers are 32 bits wide; kNoWord is kept free.
const std::size_t kMaxNumbers = std::numeric_limits<std::uint32_t>::max() - 1;

}  // namespace

NounIndex::NounIndex() : linksValid(true) { nodes.push_back(Node{0, kNoWord, 0, 0, -1}); }

std::uint32_t NounIndex::wordNumber(const std::string& word) const {
  auto found = wordNumbers.find(word);
  return found == wordNumbers.end() ? kNoWord : found->second;
}

std::uint32_t NounIndex::addWord(const std::string& word) {
  auto found = wordNumbers.find(word);
  if (found != wordNumbers.end()) return found->second;
  if (wordTexts.size() >= kMaxNumbers) BOOST_THROW_EXCEPTION(exception_base("Too many different words learned."));
  const std::uint32_t number = static_cast<std::uint32_t>(wordTexts.size());
  wordTexts.push_back(&wordNumbers.emplace(word, number).first->first);
  return number;
}

void NounIndex::addRun(const std::vector<std::string>& run, int group) {
  CORVANE_ASSERT(group >= 0);
  std::uint32_t node = 0;
  for (auto word = run.rbegin(); word != run.rend(); ++word) {
    CORVANE_ASSERT(!word->empty());
    const std::uint32_t number = addWord(*word);
    std::uint32_t child = children.find(node, number);
    if (child == ChildTable::kNone) {
      if (nodes.size() >= kMaxNumbers) BOOST_THROW_EXCEPTION(exception_base("Too many proper nouns learned."));
      child = static_cast<std::uint32_t>(nodes.size());
      const std::uint32_t depth = nodes[node].depth + 1;
      // A noun is at least two bytes long: only a lone one-byte word falls short.
      const bool isNoun = depth > 1 || word->size() > 1;
      nodes.push_back(Node{node, number, depth, 0, isNoun ? group : -1});
      children.insert(node, number, child);
      linksValid = false;
    }
    node = child;
  }
}

void NounIndex::buildLinks() {
  if (linksValid) return;
  // A node's link depends on links of shallower nodes only, so the nodes are
  // visited by depth (a counting sort of their numbers).
  std::uint32_t maxDepth = 0;
  for (const Node& node : nodes) maxDepth = std::max(maxDepth, node.depth);
  std::vector<std::uint32_t> start(static_cast<std::size_t>(maxDepth) + 2, 0);
  for (const Node& node : nodes) ++start[node.depth + 1];
  for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
  std::vector<std::uint32_t> byDepth(nodes.size());
  for (std::uint32_t n = 0; n < nodes.size(); ++n) byDepth[start[nodes[n].depth]++] = n;

  for (std::uint32_t n : byDepth) {
    Node& node = nodes[n];
    if (node.depth <= 1) {
      node.link = 0;
      continue;
    }
    std::uint32_t candidate = nodes[node.parent].link;
    for (;;) {
      const std::uint32_t next = children.find(candidate, node.word);
      if (next != ChildTable::kNone) {
        node.link = next;
        break;
      }
      if (candidate == 0) {
        node.link = 0;
        break;
      }
      candidate = nodes[candidate].link;
    }
    CORVANE_ASSERT(nodes[node.link].depth < node.depth);
  }
  linksValid = true;
}

void NounIndex::longestNouns(const std::vector<std::uint32_t>& words, std::vector<std::uint32_t>& nounAt) {
  buildLinks();
  nounAt.assign(words.size(), kNoNoun);
  // Read backwards, the text from a position on ends with the backward path
  // of every noun that starts there; the state is the longest such path.
  std::uint32_t state = 0;
  for (std::size_t at = words.size(); at-- > 0;) {
    const std::uint32_t word = words[at];
    if (word == kNoWord) {
      state = 0;
    } else {
      for (;;) {
        const std::uint32_t next = children.find(state, word);
        if (next != ChildTable::kNone) {
          state = next;
          break;
        }
        if (state == 0) break;
        state = nodes[state].link;
      }
    }
    // Every node deeper than one word is a noun, so a state that is not one
    // is a lone one-byte word, and no shorter noun starts here either.
    if (nodes[state].group >= 0) nounAt[at] = state;
  }
}

std::string NounIndex::text(std::uint32_t noun) const {
  CORVANE_ASSERT(noun < nodes.size());
  std::string joined;
  for (std::uint32_t n = noun; n != 0; n = nodes[n].parent) {
    if (n != noun) joined += ' ';
    joined += *wordTexts[nodes[n].word];
  }
  return joined;
}

std::vector<std::uint32_t> NounIndex::nouns() const {
  std::vector<std::uint32_t> all;
  for (std::uint32_t n = 1; n < nodes.size(); ++n) {
    if (nodes[n].group >= 0) all.push_back(n);
  }
  return all;
}
