// Bounds what a reader reports of a file's bad lines: the first ones one by
// one, the rest only counted and named in one closing line. A file of the
// wrong kind (a whole book given as a pair file) would otherwise put a line
// per line of it on the console and into the logs.
#ifndef CORVANE_UTILS_ERRORLINELIMIT_H
#define CORVANE_UTILS_ERRORLINELIMIT_H

#include <cstddef>
#include <string>

namespace corvane {

class ErrorLineLimit {
 public:
  // How many errors a reader shows unless its own report is shorter.
  static const std::size_t kShownErrors = 100;

  explicit ErrorLineLimit(std::size_t shown = kShownErrors) : shown(shown), counted(0) {}

  // Counts one more error; true while it is among those to be shown.
  bool admit() { return ++counted <= shown; }

  // The errors counted but not shown.
  std::size_t hidden() const { return counted > shown ? counted - shown : 0; }

  // The line that ends a report with hidden errors: "... and N more.".
  std::string closingLine() const;

 private:
  std::size_t shown;
  std::size_t counted;
};

}  // namespace corvane

#endif
