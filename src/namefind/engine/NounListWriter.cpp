/*
 * Prints a dictionary's findings as text lines, either plain nouns or rules that give a whole
 * group one underscored form, and hands back the nouns no rule can carry.
 */
#include "namefind/engine/NounListWriter.h"

#include "namefind/engine/NounDictionary.h"
#include "utils/StringFunc.h"

const char* const kRuleSeparator = "->";

void writeNounList(std::ostream& out, const NounDictionary& dictionary) {
  for (const std::string& noun : dictionary.getExtracted()) out << noun << '\n';
}

std::vector<std::string> writeReplacementList(std::ostream& out, const NounDictionary& dictionary) {
  const std::string separator = kRuleSeparator;
  std::vector<std::string> leftOut;
  std::vector<const std::string*> writable;
  for (const std::vector<std::string>& group : dictionary.getFoundGroups()) {
    writable.clear();
    const std::string* longest = nullptr;
    for (const std::string& noun : group) {
      if (noun.find(separator) != std::string::npos) {
        leftOut.push_back(noun);
        continue;
      }
      writable.push_back(&noun);
      if (longest == nullptr || noun.size() > longest->size()) longest = &noun;
    }
    // Still null when the group is empty or every noun in it holds the separator, and the next
    // line dereferences it.
    if (longest == nullptr) continue;
    // With "Ann Lee" and "Ann Lee Roy" in a group, both map to "Ann_Lee_Roy".
    const std::string replacement = replaceCharCpy(*longest, ' ', '_');
    for (const std::string* noun : writable) out << *noun << separator << replacement << '\n';
  }
  return leftOut;
}
