// The select list of a marker, and how the suite's select-list reader takes
// it: each entry picks the sections of one period and nothing else.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/test/unit_test.hpp>

#include "chronocut/markers/DateMarker.h"
#include "RangeOnly.h"
#include "chronocut/markers/PeriodUnit.h"
#include "utils/SelectValidator.h"
#include "utils/StreamFunc.h"

namespace greg = boost::gregorian;

namespace {

std::string selectList(const DateMarker& marker) {
  std::ostringstream out;
  marker.writeSelectList(out);
  return out.str();
}

// The entries of a select list as the suite's reader builds them: a word
// with '*' opens an exact-match entry whose values follow up to "@@".
std::vector<std::shared_ptr<SelectValidator>> readEntries(const std::string& list) {
  std::istringstream in(list);
  std::vector<std::shared_ptr<SelectValidator>> entries;
  std::string word;
  while (in.good()) {
    readWord(in, word);
    if (word.empty()) continue;
    BOOST_REQUIRE(word.find('*') != std::string::npos);
    while (in.peek() == ' ') in.get();
    if (in.peek() == '\n') in.get();
    entries.push_back(std::make_shared<ExactMatchValidator>(word, in));
  }
  return entries;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(select_list)

BOOST_AUTO_TEST_CASE(four_lines_per_period) {
  RangeOnly years(greg::date(1980, 1, 1), greg::date(1981, 12, 31), YEAR, 1);
  BOOST_CHECK_EQUAL(selectList(years),
                    "3-27.*.\n[1980-Jan-01/1980-Dec-31]\n@@\n\n"
                    "3-27.*.\n[1981-Jan-01/1981-Dec-31]\n@@\n\n");
  RangeOnly oneDay(greg::date(1900, 1, 1), greg::date(1900, 1, 1), YEAR, 1);
  BOOST_CHECK_EQUAL(selectList(oneDay), "3-27.*.\n[1900-Jan-01/1900-Jan-01]\n@@\n\n");
}

BOOST_AUTO_TEST_CASE(each_entry_takes_the_sections_of_its_period_only) {
  RangeOnly months(greg::date(2001, 1, 31), greg::date(2001, 5, 31), MONTH, 1);
  const auto entries = readEntries(selectList(months));
  const auto& periods = months.getPeriods();
  BOOST_REQUIRE_EQUAL(entries.size(), periods.size());

  std::vector<std::string> labels;
  for (const greg::date_period& period : periods) labels.push_back(months.markerLine(period.last()));
  labels.push_back(months.markerLine(greg::date(2001, 1, 30)));  // before the range
  labels.push_back(months.markerLine(greg::date(2001, 6, 1)));   // after it
  labels.push_back("@@UNKNOWN");
  labels.push_back("");

  for (std::size_t e = 0; e < entries.size(); ++e) {
    for (std::size_t l = 0; l < labels.size(); ++l) {
      BOOST_TEST_CONTEXT("entry " << e << " label " << labels[l]) {
        BOOST_CHECK_EQUAL(entries[e]->isSelected(labels[l]), e == l);
      }
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
