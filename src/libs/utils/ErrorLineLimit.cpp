/*
 * Words the closing line: 103 errors with 100 shown give "... and 3 more."
 */
#include "utils/ErrorLineLimit.h"

namespace corvane {

std::string ErrorLineLimit::closingLine() const { return "... and " + std::to_string(hidden()) + " more."; }

}  // namespace corvane
