// Reader of the weights of a pair file: the header line, then records of two
// words and a weight. The one place that turns a pair file's text into the
// weights the correlation works on.
#ifndef CORVANE_VANTOR_ENGINE_PAIRWEIGHTS_H
#define CORVANE_VANTOR_ENGINE_PAIRWEIGHTS_H

#include <istream>
#include <string>

#include "utils/TreeMap.h"

// The weight of each pair, keyed by the first word, one blank and the second
// word; (a, b) and (b, a) are different pairs. Keys compare as byte strings.
typedef TreeMap<std::string, double> PairWeightMap;

// Weights below this are taken for absent pairs.
const double kMinPairWeight = 1e-5;

// Drops the first line, then reads whitespace-separated records (word, word,
// weight) to the end of the input. A record whose weight is below
// kMinPairWeight is skipped; a pair read again replaces its earlier weight.
// Numbers are read as in the C locale, whatever the stream's. A record the
// input ends in, or whose weight is not a number a double can hold (abc,
// 2e308), throws read_error naming the line and what could not be read
// (corvane::FieldReader): a correlation of the pairs before it would pass
// for the network's.
void readPairWeights(std::istream& in, PairWeightMap& weights);

#endif
