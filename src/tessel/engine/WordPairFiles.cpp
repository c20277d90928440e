#include "tessel/engine/WordPairFiles.h"

#include <cmath>
#include <limits>

namespace corvane {
namespace field {

std::int64_t roundHalfAwayWide(double x) {
  double rounded = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
  // Converting a double outside the target range is undefined; no count can
  // get there, but a weight is a double and must not crash the writer.
  const double limit = 9223372036854775808.0;  // 2^63
  if (!(rounded < limit)) {
    return rounded >= limit ? std::numeric_limits<std::int64_t>::max() : 0;
  }
  if (rounded < -limit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace field
}  // namespace corvane

int roundHalfAway(double x) {
  std::int64_t wide = corvane::field::roundHalfAwayWide(x);
  if (wide > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (wide < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(wide);
}
