#include "tessel/engine/StatisticsFiles.h"

#include <cmath>

double entropyTerm(double a, double b) {
  const double p = a / b;
  return (-1 * p) * std::log(p);
}
