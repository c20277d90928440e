#include "chronocut/markers/DateMarker.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <new>
#include <sstream>
#include <stdexcept>

#include <boost/date_time/gregorian/parsers.hpp>

#include "chronocut/markers/PeriodSteps.h"
#include "exceptions/Assert.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace greg = boost::gregorian;

namespace {

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void appendNumber(std::string& text, unsigned value, std::size_t minDigits) {
  char digits[16];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  if (length < minDigits) text.append(minDigits - length, '0');
  text.append(digits, length);
}

}  // namespace

DateMarker::DateMarker(greg::date startDate, greg::date endDate, int periodUnit, int periodLength)
    : startDate_(startDate), endDate_(endDate), periodUnit_(periodUnit), periodLength_(periodLength) {
  CORVANE_ASSERT(!startDate_.is_special() && !endDate_.is_special());
  if (endDate_ < startDate_) throw std::invalid_argument("End date can't be before start date.");
  if (periodLength_ < 1) throw std::invalid_argument("Period length must be at least 1.");
  computePeriods();
}

DateMarker::~DateMarker() {}

void DateMarker::computePeriods() {
  if (periodUnit_ < DAY || periodUnit_ > CENTURY) {
    // "unsuported" is the message as the marker's callers know it.
    throw std::invalid_argument("Invalid/unsuported period unit.");
  }
  periods_.clear();
  const PeriodSteps steps(startDate_, periodUnit_, periodLength_);
  greg::date first = startDate_;
  for (std::int64_t count = 1; first <= endDate_; ++count) {
    const greg::date next = steps.landing(count);
    // The last period ends with the range, however far its step would reach,
    // also beyond the calendar's last day.
    const greg::date end = next > endDate_ ? endDate_ + greg::days(1) : next;
    periods_.emplace_back(first, end);
    first = next;
  }
  CORVANE_ASSERT(!periods_.empty());
}

greg::date_period DateMarker::getPeriod(const greg::date& day) const {
  if (day < startDate_ || day > endDate_) return greg::date_period(day, greg::days(0));
  // The periods are sorted and adjacent: the holder is the last one that
  // begins on or before the day.
  auto after = std::upper_bound(periods_.begin(), periods_.end(), day,
                                [](const greg::date& d, const greg::date_period& p) { return d < p.begin(); });
  CORVANE_ASSERT(after != periods_.begin());
  const greg::date_period& holder = *(after - 1);
  CORVANE_ASSERT(holder.contains(day));
  return holder;
}

std::string DateMarker::markerLine(const greg::date& day) const {
  const greg::date_period period = getPeriod(day);
  return "@@" + (period.is_null() ? dateText(day) : periodText(period));
}

void DateMarker::writeMarkerLine(const greg::date& day, std::ostream& output) const {
  output << markerLine(day) << '\n';
}

std::string DateMarker::markText(const std::string& text) const {
  std::istringstream input(text);
  std::ostringstream output;
  throwWhenBad(input);
  throwWhenBad(output);
  mark(input, output);
  return output.str();
}

void DateMarker::writeSelectList(std::ostream& output) const {
  for (const greg::date_period& period : periods_) {
    const std::string text = periodText(period);
    // Tessel compares the label columns 3 to N: the period text right after
    // the "@@" of the section's marker line.
    std::string entry = "3-";
    appendNumber(entry, static_cast<unsigned>(text.size() + 2), 1);
    entry += ".*.\n";
    entry += text;
    entry += "\n@@\n\n";
    output << entry;
  }
  output.flush();
}

greg::date DateMarker::makeDate(const std::string& year, const std::string& month, const std::string& day) {
  try {
    std::string fullYear = year;
    if (fullYear.size() == 2) fullYear.insert(0, fullYear[0] == '0' || fullYear[0] == '1' ? "20" : "19");
    // Month names are lower-cased here, byte by byte, so that no locale of a
    // host process can change which names are recognised.
    return greg::from_simple_string(fullYear + "-" + toLowerCaseCpy(month) + "-" + day);
  } catch (const std::bad_alloc&) {
    // Memory, not the date, failed: a paragraph must not lose its date.
    throw;
  } catch (...) {
    return greg::date(greg::not_a_date_time);
  }
}

std::string DateMarker::dateText(const greg::date& day) {
  std::string text;
  appendNumber(text, day.year(), 1);
  text += '-';
  text += kMonthNames[day.month() - 1];
  text += '-';
  appendNumber(text, day.day(), 2);
  return text;
}

std::string DateMarker::periodText(const greg::date_period& period) {
  return "[" + dateText(period.begin()) + "/" + dateText(period.last()) + "]";
}
