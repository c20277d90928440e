#include "vantor/engine/QAPCalc.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "utils/TreeMap.h"

QAPCalc::QAPCalc() {}

QAPCalc::~QAPCalc() {}

void QAPCalc::seed(std::uint64_t value) { shuffler.seed(value); }

void QAPCalc::clear() {
  x.clear();
  y.clear();
  scaledX = 0;
  scaledY = 0;
}

void QAPCalc::align(const PairWeightMap& first, const PairWeightMap& second) {
  clear();
  PairWeightMap::const_iterator a = first.begin();
  PairWeightMap::const_iterator b = second.begin();
  while (a != first.end() || b != second.end()) {
    if (b == second.end() || (a != first.end() && a->first < b->first)) {
      x.push_back(a->second);
      y.push_back(0.0);
      ++a;
    } else if (a == first.end() || b->first < a->first) {
      x.push_back(0.0);
      y.push_back(b->second);
      ++b;
    } else {
      x.push_back(a->second);
      y.push_back(b->second);
      ++a;
      ++b;
    }
  }
}

// A range longer than a block is halved, left half first; the split points
// depend on the length alone, so every sum over the lists adds the same
// blocks in the same order.
void QAPCalc::addSums(std::size_t begin, std::size_t end, Sums& total) const {
  if (end - begin > kBlockSize) {
    const std::size_t middle = (begin + end) / 2;
    addSums(begin, middle, total);
    addSums(middle, end, total);
    return;
  }
  Sums block;
  for (std::size_t i = begin; i < end; ++i) {
    block.sx += x[i];
    block.sy += y[i];
    block.sxx += x[i] * x[i];
    block.syy += y[i] * y[i];
    block.sxy += x[i] * y[i];
  }
  total.sx += block.sx;
  total.sy += block.sy;
  total.sxx += block.sxx;
  total.syy += block.syy;
  total.sxy += block.sxy;
}

void QAPCalc::addDot(std::size_t begin, std::size_t end, double& total) const {
  if (end - begin > kBlockSize) {
    const std::size_t middle = (begin + end) / 2;
    addDot(begin, middle, total);
    addDot(middle, end, total);
    return;
  }
  double block = 0.0;
  for (std::size_t i = begin; i < end; ++i) block += x[i] * y[i];
  total += block;
}

void QAPCalc::sums(double& sx, double& sy, double& sxx, double& syy, double& sxy) const {
  Sums total;
  addSums(0, x.size(), total);
  sx = total.sx;
  sy = total.sy;
  sxx = total.sxx;
  syy = total.syy;
  sxy = total.sxy;
}

double QAPCalc::dot() const {
  double total = 0.0;
  addDot(0, x.size(), total);
  return total;
}

double QAPCalc::pearson(double sx, double sy, double sxx, double syy, double sxy) const {
  const double n = static_cast<double>(x.size());
  const double numerator = n * sxy - sx * sy;
  const double a = n * sxx - sx * sx;
  const double b = n * syy - sy * sy;
  const double spread = std::sqrt(a * b);
  // Scaled lists have their spread scaled by 2^-(scaledX + scaledY), so the
  // least spread is too: lists of large weights keep the test the weights as
  // read would get. Unscaled, this is 1e-10 exactly.
  const double least = std::ldexp(1e-10, -(scaledX + scaledY));
  // A negative product gives NaN, which fails the test as well.
  if (spread > least) return numerator / spread;
  return 0.0;
}

bool QAPCalc::formulaFits(double sx, double sy, double sxx, double syy, double sxy) const {
  const double n = static_cast<double>(x.size());
  // An overflow anywhere in the formula leaves an infinity or a NaN in one of
  // these two (infinity minus infinity is NaN), and only then.
  const double numerator = n * sxy - sx * sy;
  const double a = n * sxx - sx * sx;
  const double b = n * syy - sy * sy;
  return std::isfinite(numerator) && std::isfinite(a * b);
}

int QAPCalc::scaleToUnit(std::vector<double>& t) {
  double largest = 0.0;
  for (double w : t) largest = std::max(largest, w);
  if (!(largest > 0.0)) return 0;
  int exponent = 0;
  std::frexp(largest, &exponent);
  // A power of two scales without rounding, so r and the order of the dot
  // products stay those of the weights as read; only weights more than about
  // 1e308 times below the largest lose digits, and they weigh nothing in the
  // sums beside it.
  for (double& w : t) w = std::ldexp(w, -exponent);
  return exponent;
}

void QAPCalc::correlationSums(double& sx, double& sy, double& sxx, double& syy, double& sxy) {
  sums(sx, sy, sxx, syy, sxy);
  if (formulaFits(sx, sy, sxx, syy, sxy)) return;
  // With both largest weights below 1 every sum is at most n and every
  // product of the formula at most n^4, far inside the range.
  scaledX += scaleToUnit(x);
  scaledY += scaleToUnit(y);
  sums(sx, sy, sxx, syy, sxy);
}

double QAPCalc::correlation() {
  double sx, sy, sxx, syy, sxy;
  correlationSums(sx, sy, sxx, syy, sxy);
  return pearson(sx, sy, sxx, syy, sxy);
}

bool QAPCalc::varies(const std::vector<double>& t) {
  return std::adjacent_find(t.begin(), t.end(), std::not_equal_to<double>()) != t.end();
}

void QAPCalc::permute() { shuffle(x); }

void QAPCalc::shuffle(std::vector<double>& t) { shuffler.shuffle(t); }
