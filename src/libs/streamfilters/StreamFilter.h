// The interface of every text filter: read an input stream to its end and
// write the filtered text to an output stream. A chain of filters is a
// std::vector of std::shared_ptr<StreamFilter>, each reading what the one
// before it wrote. Tessel runs its chain between two string buffers that it
// reuses from stage to stage, not through string streams, so a filter uses
// only the stream operations (reading, seeking its input, writing).
#ifndef CORVANE_STREAMFILTERS_STREAMFILTER_H
#define CORVANE_STREAMFILTERS_STREAMFILTER_H

#include <istream>
#include <ostream>
#include <string>

class StreamFilter {
 public:
  StreamFilter() {}
  virtual ~StreamFilter() {}

  // Reads in from its read position until no more data can be read and
  // writes the result at out's write position. in is left at its end.
  virtual void filter(std::istream& in, std::ostream& out) = 0;

  // The filter applied to a string: the text it writes for that input.
  virtual std::string filterStr(std::string input);
};

#endif
