// Readers that fill one list of a comparison from the suite's word files,
// pair files and Pajek networks. Each works on a stream of UTF-8 text, so a
// test or a fuzz target can feed it any bytes; faulty lines and records are
// skipped without a word, as the comparison's input is data to be tallied.
#ifndef CORVANE_DEVSCORE_ENGINE_LISTREADERS_H
#define CORVANE_DEVSCORE_ENGINE_LISTREADERS_H

#include <cstddef>
#include <istream>
#include <string>

#include "devscore/engine/ListStat.h"

using FrequencyLists = ListStat<std::string>;

// One data line of a word file: a word and its frequency. An empty line, a
// missing, unreadable or negative frequency leaves the list as it was; a
// repeated word keeps its later frequency; further fields are not read.
void parseWordLine(const std::string& line, FrequencyLists& stats, std::size_t listIdx);

// One data line of a pair file: two words and a frequency, keyed as the first
// word, one space and the second word; otherwise as parseWordLine.
void parsePairLine(const std::string& line, FrequencyLists& stats, std::size_t listIdx);

// A whole word or pair file: the first line (the header) is skipped unread,
// every further line is parsed as above.
void readWordList(std::istream& in, FrequencyLists& stats, std::size_t listIdx);
void readPairList(std::istream& in, FrequencyLists& stats, std::size_t listIdx);

// A Pajek network: "*Vertices" and a count, that many records of a number and
// a label token (its double quotes kept, bytes below 32 removed), "*Arcs",
// then source, target and weight records until the text ends. An arc's key is
// the source's label, one space and the target's label (empty for a number
// without a vertex record); a negative weight is skipped, a missing or
// unreadable one counts as 0. The vertex section ends at the first record that
// cannot be read, whatever count it announced.
void readPajekNetwork(std::istream& in, FrequencyLists& stats, std::size_t listIdx);

#endif
