// The word and pair statistics tables (.stw.csv, .stp.csv) for spreadsheets:
// totals, averages and entropies of the written graph, then one row per word
// or pair with its proportion, entropy term and, for pairs, mutual
// information. Doubles in fixed notation with six decimals; nothing quoted.
#ifndef CORVANE_TESSEL_ENGINE_STATISTICSFILES_H
#define CORVANE_TESSEL_ENGINE_STATISTICSFILES_H

#include <cstdint>
#include <string>
#include <string_view>

// (-1 * p) * ln(p) with p = a / b.
double entropyTerm(double a, double b);

// The lines of the two tables, appended to `lines`.
namespace corvane {
namespace statistics {

// ".stw.csv": number of words N (sum of frequencies), number of unique
// words, average frequency, entropy, an empty line and the column names;
// then per word in vertex order its frequency, proportion and entropy term.
void appendWordHeader(std::string& lines, std::int64_t totalWords, std::int64_t uniqueWords, double entropy);
void appendWordLine(std::string& lines, std::string_view word, std::int64_t frequency, double totalWords);

// ".stp.csv": the sum of pair weights P, number of unique pairs, average
// weight, pair entropy, an empty line and the column names; then per pair
// in walking order its weight, proportion, entropy term and mutual
// information ln((w / P) / ((fs / N) * (ft / N))).
void appendPairHeader(std::string& lines, double totalWeight, std::int64_t uniquePairs, double entropy);
void appendPairLine(std::string& lines, std::string_view source, std::string_view target, double weight,
                    double totalWeight, std::int64_t sourceFrequency, std::int64_t targetFrequency,
                    double totalWords);

}  // namespace statistics
}  // namespace corvane

#endif
