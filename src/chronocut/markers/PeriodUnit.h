// The units a period length is counted in. The values are plain ints because
// the engine and the bridge hand them around as such.
#ifndef CORVANE_CHRONOCUT_MARKERS_PERIODUNIT_H
#define CORVANE_CHRONOCUT_MARKERS_PERIODUNIT_H

enum PeriodUnit {
  DAY = 0,
  WEEK = 1,
  MONTH = 2,
  YEAR = 3,
  DECADE = 4,
  CENTURY = 5
};

#endif
