// The system's own words for why a file could not be opened or written
// ("Permission denied", "No space left on device"), and the one form in
// which every error line of a refused or failed write gives them: the line as
// it stands, then the reason in parentheses.
#ifndef CORVANE_PLATFORM_FAILUREREASON_H
#define CORVANE_PLATFORM_FAILUREREASON_H

#include <string>

namespace platform {

// The description of an error number, in English whatever the locale of the
// process (a Java host may have set another).
std::string reasonOf(int error);

// The line followed by " (" and the reason and ")"; the line alone when
// error is 0, as when a stream failed for no reason the system gave. A line
// that ends in a space takes the parenthesis without another.
std::string withReason(const std::string& line, int error);

}  // namespace platform

#endif
