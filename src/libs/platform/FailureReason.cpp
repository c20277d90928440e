/*
 * Turns a system error number into words and appends them to an error line.
 */
#include "platform/FailureReason.h"

#include <string.h>

namespace platform {

std::string reasonOf(int error) {
  // Null comes back for a number the C library does not know.
  if (const char* description = ::strerrordesc_np(error)) return description;
  return "Unknown error " + std::to_string(error);
}

std::string withReason(const std::string& line, int error) {
  if (error == 0) return line;
  const bool spaced = !line.empty() && line.back() == ' ';
  return line + (spaced ? "(" : " (") + reasonOf(error) + ")";
}

}  // namespace platform
