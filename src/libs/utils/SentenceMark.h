// The break mark the sentence filter writes at sentence ends: U+23CE "⏎".
// Later filters pass it on as a token of its own and the word counter ends
// its window there. Every source file that includes this header holds its own
// copy, so compare tokens with it by value, never by address.
#ifndef CORVANE_UTILS_SENTENCEMARK_H
#define CORVANE_UTILS_SENTENCEMARK_H

#include <string>

static const std::string SENTENCE_MARK = "\xE2\x8F\x8E";

#endif
