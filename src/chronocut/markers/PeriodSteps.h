// Where the steps of a period length land, counted from the first day of a
// range. Day and week steps add a fixed number of days; month and year steps
// keep the first day's day of the month (or the month's last day, when the
// first day ends its month), clipped to shorter months. Every step is worked
// out in 64 bits from the first day, so no length can wrap or loop.
//
// The calendar ends with the year 9999, so every end date lies before the
// year 10000: a landing after the calendar's last day (a day or week step of
// any length, or a month or year step into the year 10000) lies after the end
// of every range and ends its last period. Only a month or year step that
// goes past the year 10000 is refused, with the calendar's own error.
#ifndef CORVANE_CHRONOCUT_MARKERS_PERIODSTEPS_H
#define CORVANE_CHRONOCUT_MARKERS_PERIODSTEPS_H

#include <cstdint>

#include <boost/date_time/gregorian/gregorian_types.hpp>

class PeriodSteps {
 public:
  // `unit` must be a PeriodUnit and `length` at least 1.
  PeriodSteps(boost::gregorian::date first, int unit, int length);

  // The day `count` steps after the first day, or pos_infin when that day
  // lies after the calendar's last day. Throws the calendar's
  // std::out_of_range (boost::gregorian::bad_year) when a month or year step
  // lands after the year 10000.
  boost::gregorian::date landing(std::int64_t count) const;

 private:
  boost::gregorian::date landingByDays(std::int64_t count) const;
  boost::gregorian::date landingByMonths(std::int64_t count) const;

  boost::gregorian::date first_;
  bool byMonths_;
  std::int64_t stepSize_;  // days or months per step
  bool keepsMonthEnd_;     // the first day is the last day of its month
};

#endif
