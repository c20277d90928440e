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
#include "utils/PajekReader.h"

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

// A Pajek network, read a line at a time (corvane::PajekReader): after the
// "*Vertices" line, whose count is not used, vertex lines of a number and a
// label (its double quotes kept, bytes below 32 removed) up to the "*Arcs" or
// "*Edges" line, then arc lines of source, target and weight. An arc's key is
// the source's label, one space and the target's label (empty for a number
// without a vertex line); a negative weight is skipped, a missing or
// unreadable one counts as 0. A faulty line affects no other line. A section
// of another kind ("*Matrix", "*Arcslist", ...) and a vertex number given
// twice or refused by pajekListVertex throw parsing_error, the list then
// holding part of the network.
void readPajekNetwork(std::istream& in, FrequencyLists& stats, std::size_t listIdx);

// The vertex a number of a vertex line names for readPajekNetwork: the int
// it reads, so that 1, +1 and 01 are one vertex. A field that starts with no
// number, and -1 (which stands for none), name no vertex; a number followed
// by more of its field ("1.5", "1e0", "1abc", each of which would read as 1)
// and one beyond the int range are refused.
corvane::VertexNumber pajekListVertex(const std::string& number);

#endif
