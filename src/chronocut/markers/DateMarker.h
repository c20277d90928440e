// The common part of the text date markers: a date range cut once into
// consecutive periods, the lookup of a found date's period, dates built from
// the texts a pattern captured, the "@@" marker lines both markers insert and
// the select list that picks out the sections of each period.
#ifndef CORVANE_CHRONOCUT_MARKERS_DATEMARKER_H
#define CORVANE_CHRONOCUT_MARKERS_DATEMARKER_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "chronocut/markers/PeriodUnit.h"

class DateMarker {
 public:
  // Cuts [startDate, endDate] into periods of `periodLength` units. Throws
  // std::invalid_argument "End date can't be before start date.", "Period
  // length must be at least 1." or "Invalid/unsuported period unit." (checked
  // in this order), or the calendar's own std::out_of_range when a month or
  // year step of the periods lands after the year 10000 (day and week steps
  // are never refused). Both dates must be real dates.
  DateMarker(boost::gregorian::date startDate, boost::gregorian::date endDate, int periodUnit,
             int periodLength);
  virtual ~DateMarker();

  DateMarker(const DateMarker&) = delete;
  DateMarker& operator=(const DateMarker&) = delete;

  // Copies the text of `input` to `output` with marker lines inserted.
  virtual void mark(std::istream& input, std::ostream& output) const = 0;

  // mark() on a string: the marked copy of `text`.
  std::string markText(const std::string& text) const;

  // Four lines per period: "3-27.*.", the period text, "@@", an empty line.
  void writeSelectList(std::ostream& output) const;

  // The period holding `day`, or the null period that starts on `day` when
  // the day lies outside the range.
  boost::gregorian::date_period getPeriod(const boost::gregorian::date& day) const;

  // The periods in date order; they cover the range without gaps or overlaps.
  const std::vector<boost::gregorian::date_period>& getPeriods() const { return periods_; }

  // The marker line of a found date, without its line end: "@@" and its
  // period text, or "@@" and the date text when the date is outside the range.
  std::string markerLine(const boost::gregorian::date& day) const;

  // The date of three captured texts, or not-a-date-time; never throws. A
  // two-character year gets "20" before it when it starts with '0' or '1',
  // "19" otherwise. The month is a number or an English name, full or
  // three-letter, in any letter case.
  static boost::gregorian::date makeDate(const std::string& year, const std::string& month,
                                         const std::string& day);

  // "2009-Jan-04" and "[2009-Jan-04/2009-Jan-10]" (first and last day).
  static std::string dateText(const boost::gregorian::date& day);
  static std::string periodText(const boost::gregorian::date_period& period);

 protected:
  // Writes markerLine(day) and a line feed.
  void writeMarkerLine(const boost::gregorian::date& day, std::ostream& output) const;

 private:
  void computePeriods();

  boost::gregorian::date startDate_;
  boost::gregorian::date endDate_;
  int periodUnit_;
  int periodLength_;
  std::vector<boost::gregorian::date_period> periods_;
};

#endif
