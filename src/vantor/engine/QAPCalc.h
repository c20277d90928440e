// The numbers of one comparison of two pair networks: the weights of both
// lined up pair by pair, their Pearson correlation, and the random
// reorderings of the first network's weights that the permutation test
// compares the observed correlation with.
#ifndef CORVANE_VANTOR_ENGINE_QAPCALC_H
#define CORVANE_VANTOR_ENGINE_QAPCALC_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantor/engine/PairWeights.h"
#include "vantor/engine/UniformShuffle.h"

class QAPCalc {
 public:
  // Empty lists; the shuffle is seeded from the current time.
  QAPCalc();
  ~QAPCalc();

  // Makes the permutations of this comparison repeatable.
  void seed(std::uint64_t value);

  void clear();

  // Lines up the weights of both networks: one position per pair of either
  // network, in ascending key order, 0.0 on the side that lacks it.
  void align(const PairWeightMap& first, const PairWeightMap& second);

  // The five sums over the lists. Every sum, here and in dot(), is formed
  // the same way: blocks of at most kBlockSize positions summed in order,
  // the block totals added left to right, so a permutation that changes
  // nothing gives exactly the sxy of sums().
  void sums(double& sx, double& sy, double& sxx, double& syy, double& sxy) const;
  double dot() const;

  // The five sums that the correlation and the permutation test start from:
  // those of sums(), unless the correlation's formula overflows on them
  // (weights near or above 1e154, or products of two large spreads). Then
  // both lists are first scaled by powers of two to a largest weight in
  // [0.5, 1), which leaves r as it is, and stay so: every later dot() is
  // formed on the same scale as the observed one.
  void correlationSums(double& sx, double& sy, double& sxx, double& syy, double& sxy);

  // 0.0 when either list has no spread (or rounding made it negative). The
  // spread is measured on the weights as read, scaled or not.
  double pearson(double sx, double sy, double sxx, double syy, double sxy) const;
  // pearson() of correlationSums(), so it may scale the lists.
  double correlation();

  // False when every weight of the list is the same, and so for fewer than
  // two: Pearson's r is not defined unless both lists vary. Decided from the
  // weights themselves, since the sums of equal weights that are not whole
  // numbers can leave a spread of rounding noise above pearson's threshold.
  static bool varies(const std::vector<double>& t);

  // Reorders x at random; y never moves.
  void permute();
  void shuffle(std::vector<double>& t);

  const std::vector<double>& getX() const { return x; }
  const std::vector<double>& getY() const { return y; }

  static constexpr std::size_t kBlockSize = 1023;

 private:
  struct Sums {
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  };
  void addSums(std::size_t begin, std::size_t end, Sums& total) const;
  void addDot(std::size_t begin, std::size_t end, double& total) const;
  // Whether every step of pearson() on these sums stays within the range of
  // double.
  bool formulaFits(double sx, double sy, double sxx, double syy, double sxy) const;
  // Scales t to a largest weight in [0.5, 1); returns the power of two taken
  // off (0 for a list without a positive weight).
  static int scaleToUnit(std::vector<double>& t);

  std::vector<double> x;
  std::vector<double> y;
  // The powers of two that correlationSums() took off x and y.
  int scaledX = 0;
  int scaledY = 0;
  UniformShuffle shuffler;
};

#endif
