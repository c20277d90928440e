// The two files a proper-noun search yields: the list of the nouns found, and
// the replacement rules ("noun->Longest_Noun_Of_Its_Group") that Tessel reads
// to count every name as one word. One entry per line, no mark, no header;
// the stream decides the line ends.
#ifndef CORVANE_NAMEFIND_ENGINE_NOUNLISTWRITER_H
#define CORVANE_NAMEFIND_ENGINE_NOUNLISTWRITER_H

#include <ostream>
#include <string>
#include <vector>

class NounDictionary;

// Between a rule's two sides in the replacement list.
extern const char* const kRuleSeparator;

// Every found noun once, in byte order.
void writeNounList(std::ostream& out, const NounDictionary& dictionary);

// Per group that found a noun, in group order: every found noun of the group
// in byte order, mapped to the group's longest noun (the first in byte order
// among equally long ones) with its spaces as underscores. A noun that holds
// the separator would make the whole file unreadable as rules, so it is left
// out (also as the longest noun); the result lists those nouns.
std::vector<std::string> writeReplacementList(std::ostream& out, const NounDictionary& dictionary);

#endif
