/*
 * Formats errors for logging from the tags attached to them, leaving out the parts whose tag is
 * missing. Both printers fetch tags as pointers, null when absent, and return the stream for
 * chaining.
 */
#include "streamfilters/ErrorPrinters.h"

#include <string>

// A tag counts as present when the error carries it, even with an empty text.
std::ostream& operator<<(std::ostream& os, const io_error& e) {
  if (const std::string* description = boost::get_error_info<err_file_description>(e)) {
    os << "Problem with " << *description << " : ";
  }
  os << e.what();
  // With every tag set, the output reads "Problem with D : M", then the file name and the text on
  // indented lines of their own.
  if (const std::string* fileName = boost::get_error_info<err_filename>(e)) {
    os << fileNamePart(*fileName);
  }
  if (const std::string* text = boost::get_error_info<err_text>(e)) {
    os << "\n\tText: " << *text;
  }
  return os;
}

std::ostream& operator<<(std::ostream& os, const invalid_conversion_error& e) {
  const std::string* source = boost::get_error_info<err_source_encoding>(e);
  const std::string* target = boost::get_error_info<err_target_encoding>(e);
  // The case with both tags must come first, since the branches after it test one tag each.
  if (source != nullptr && target != nullptr) {
    os << "The conversion is invalid or not supported: '" << *source << "' -> '" << *target << "'.";
  } else if (source != nullptr) {
    os << "The conversion from '" << *source << "' is invalid or not supported.";
  } else if (target != nullptr) {
    os << "The conversion to '" << *target << "' is invalid or not supported.";
  } else {
    os << "Conversion is invalid or not supported.";
  }
  return os;
}

std::string fileNamePart(const std::string& fileName) { return "\n\tFilename: " + fileName; }
