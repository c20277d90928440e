// Strips HTML mark-up line by line: comments, DOCTYPE declarations, script
// blocks with their content, and tags, also where one of them starts on one
// line and ends on a later one. Entities and all other text pass unchanged.
#ifndef CORVANE_STREAMFILTERS_HTMLFILTER_H
#define CORVANE_STREAMFILTERS_HTMLFILTER_H

#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

// Each construct is found by forward scans: its opening at the first place it
// occurs, its closing at the first place after that. A construct whose
// closing is missing from the rest of the line cannot close for any later
// opening either, so every step is one pass and a line costs time linear in
// its length, however many unclosed "<" it holds.
class HtmlFilter : public StreamFilter {
 public:
  void filter(std::istream& in, std::ostream& out) override;
};

#endif
