#include "chronocut/markers/PeriodSteps.h"

#include <algorithm>

#include "chronocut/markers/PeriodUnit.h"
#include "exceptions/Assert.h"

namespace greg = boost::gregorian;

namespace {

// The calendar's last year: every date of a range lies in it or before.
const std::int64_t kLastYear = 9999;
// A month or year step may land one year further, after every range; a step
// past that year is refused the way the calendar refuses such a year itself.
const std::int64_t kLastLandingYear = kLastYear + 1;

[[noreturn]] void refuseYear() { throw greg::bad_year(); }

// A landing after the calendar's last day: later than every end date.
greg::date beyondCalendar() { return greg::date(greg::pos_infin); }

std::int64_t lastDayNumber() {
  static const std::int64_t last = greg::date(static_cast<unsigned short>(kLastYear), 12, 31).day_number();
  return last;
}

}  // namespace

PeriodSteps::PeriodSteps(greg::date first, int unit, int length)
    : first_(first), byMonths_(unit != DAY && unit != WEEK), stepSize_(length), keepsMonthEnd_(false) {
  CORVANE_ASSERT(length > 0);
  switch (unit) {
    case DAY: break;
    case WEEK: stepSize_ *= 7; break;
    case MONTH: break;
    case YEAR: stepSize_ *= 12; break;
    case DECADE: stepSize_ *= 120; break;
    case CENTURY: stepSize_ *= 1200; break;
    default: CORVANE_ASSERT(!"unknown period unit");
  }
  keepsMonthEnd_ = first_.day() == first_.end_of_month().day();
}

greg::date PeriodSteps::landing(std::int64_t count) const {
  return byMonths_ ? landingByMonths(count) : landingByDays(count);
}

greg::date PeriodSteps::landingByDays(std::int64_t count) const {
  std::int64_t offset = 0;
  std::int64_t day = 0;
  if (__builtin_mul_overflow(count, stepSize_, &offset) ||
      __builtin_add_overflow(static_cast<std::int64_t>(first_.day_number()), offset, &day) || day > lastDayNumber()) {
    return beyondCalendar();
  }
  const greg::gregorian_calendar::ymd_type ymd =
      greg::gregorian_calendar::from_day_number(static_cast<greg::gregorian_calendar::date_int_type>(day));
  return greg::date(ymd.year, ymd.month, ymd.day);
}

greg::date PeriodSteps::landingByMonths(std::int64_t count) const {
  std::int64_t offset = 0;
  std::int64_t months = 0;
  if (__builtin_mul_overflow(count, stepSize_, &offset) ||
      __builtin_add_overflow(static_cast<std::int64_t>(first_.year()) * 12 + (first_.month() - 1), offset, &months)) {
    refuseYear();
  }
  const std::int64_t year = months / 12;
  if (year > kLastLandingYear) refuseYear();
  if (year > kLastYear) return beyondCalendar();
  const unsigned short month = static_cast<unsigned short>(months % 12 + 1);
  const unsigned short monthEnd =
      greg::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(year), month);
  const unsigned short day =
      keepsMonthEnd_ ? monthEnd : std::min<unsigned short>(first_.day(), monthEnd);
  return greg::date(static_cast<unsigned short>(year), month, day);
}
