/*
 * Builds two CSV tables as text appended to the caller's string, keeping no state between calls. A
 * table takes one header call, which ends with the column names, then one line call per row in
 * that column order. Totals and overall entropy come from the caller, while each row derives its
 * own shares from the total passed with it.
 */
#include "tessel/engine/StatisticsFiles.h"

#include <cmath>

#include "tessel/engine/FieldFormat.h"

// Needs a above zero: at p = 0 the logarithm is minus infinity and the product NaN, not 0. For a =
// 1 and b = 4, p is 0.25 and the term 0.346574.
double entropyTerm(double a, double b) {
  const double p = a / b;
  return (-1 * p) * std::log(p);
}

namespace corvane {
namespace statistics {

void appendWordHeader(std::string& lines, std::int64_t totalWords, std::int64_t uniqueWords, double entropy) {
  lines += "Number of words,";
  field::appendInteger(lines, totalWords);
  lines += "\nNumber of unique words,";
  field::appendInteger(lines, uniqueWords);
  lines += "\nAverage word frequency,";
  // Converted before dividing to keep the fraction: 7 words, 2 of them unique, average 3.500000,
  // not 3.
  field::appendFixed6(lines, static_cast<double>(totalWords) / static_cast<double>(uniqueWords));
  lines += "\nEntropy,";
  field::appendFixed6(lines, entropy);
  lines += "\n\nWord,Frequency,Proportion,Entropy Term\n";
}

void appendWordLine(std::string& lines, std::string_view word, std::int64_t frequency, double totalWords) {
  const double count = static_cast<double>(frequency);
  lines += word;
  lines += ',';
  field::appendInteger(lines, frequency);
  lines += ',';
  field::appendFixed6(lines, count / totalWords);
  lines += ',';
  field::appendFixed6(lines, entropyTerm(count, totalWords));
  lines += '\n';
}

void appendPairHeader(std::string& lines, double totalWeight, std::int64_t uniquePairs, double entropy) {
  lines += "Number of pairs,";
  field::appendFixed6(lines, totalWeight);
  lines += "\nNumber of unique pairs,";
  field::appendInteger(lines, uniquePairs);
  lines += "\nAverage pair frequency,";
  field::appendFixed6(lines, totalWeight / static_cast<double>(uniquePairs));
  lines += "\nPair entropy,";
  field::appendFixed6(lines, entropy);
  lines += "\n\nPair,Frequency,Proportion,Entropy Term,Mutual Information\n";
}

void appendPairLine(std::string& lines, std::string_view source, std::string_view target, double weight,
                    double totalWeight, std::int64_t sourceFrequency, std::int64_t targetFrequency,
                    double totalWords) {
  const double pairShare = weight / totalWeight;
  const double sourceShare = static_cast<double>(sourceFrequency) / totalWords;
  const double targetShare = static_cast<double>(targetFrequency) / totalWords;
  const double expected = sourceShare * targetShare;
  lines += source;
  lines += ' ';
  lines += target;
  lines += ',';
  field::appendFixed6(lines, weight);
  lines += ',';
  field::appendFixed6(lines, pairShare);
  lines += ',';
  field::appendFixed6(lines, entropyTerm(weight, totalWeight));
  lines += ',';
  // Zero when the pair is as frequent as independent words would make it, positive when more so.
  // Weight 2 of 10 gives 0.2, frequencies 5 and 4 of 20 give 0.25 * 0.2 = 0.05, so the result is
  // ln 4 = 1.386294.
  field::appendFixed6(lines, std::log(pairShare / expected));
  lines += '\n';
}

}  // namespace statistics
}  // namespace corvane
