// Strips HTML mark-up line by line: comments, DOCTYPE declarations, script
// blocks with their content, and tags, also where one of them starts on one
// line and ends on a later one. Entities and all other text pass unchanged.
#ifndef CORVANE_STREAMFILTERS_HTMLFILTER_H
#define CORVANE_STREAMFILTERS_HTMLFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include <boost/regex.hpp>

#include "streamfilters/StreamFilter.h"

class HtmlFilter : public StreamFilter {
 public:
  HtmlFilter();

  void filter(std::istream& in, std::ostream& out) override;

 private:
  // How one kind of construct opens and closes, and the whole construct on
  // one line: the opening, the shortest run, then the closing.
  struct Area {
    boost::regex start;
    boost::regex end;
    boost::regex whole;
  };

  // Cuts line to the text after the first match of end; false (line kept)
  // when there is none.
  static bool cutThroughEnd(std::string& line, const boost::regex& end);
  // Cuts line to the text before the first match of start; false (line
  // kept) when there is none.
  static bool cutFromStart(std::string& line, const boost::regex& start);

  // Runs one line through the four areas in their fixed order; false when
  // the line lies wholly inside an open area and is dropped.
  bool stripLine(std::string& line, bool& commentArea, bool& doctypeArea, bool& scriptArea,
                 bool& tagArea) const;

  // Compiled once per filter: they never change.
  Area comment;
  Area doctype;
  Area script;
  Area tag;
};

#endif
