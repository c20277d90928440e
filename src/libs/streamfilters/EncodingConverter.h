// Converts text between two encodings named as iconv knows them. Bytes that
// cannot be converted are skipped, replaced in the output by a fixed string
// and counted; the caller reads the count afterwards and decides.
#ifndef CORVANE_STREAMFILTERS_ENCODINGCONVERTER_H
#define CORVANE_STREAMFILTERS_ENCODINGCONVERTER_H

#include <iconv.h>

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "streamfilters/StreamFilter.h"

class EncodingConverter : public StreamFilter {
 public:
  // The replacement bytes are written as given, whatever the target encoding.
  EncodingConverter(std::string from, std::string to, std::string replacement);
  // The replacement is the code point encoded in the target encoding.
  EncodingConverter(std::string from, std::string to, unsigned int replacement);
  ~EncodingConverter() override;

  EncodingConverter(const EncodingConverter&) = delete;
  EncodingConverter& operator=(const EncodingConverter&) = delete;

  void filter(std::istream& in, std::ostream& out) override;

  // Unconvertible input units since construction or the last reset; grows
  // over calls of filter.
  int getErrorCount() const;
  void resetErrorCount();

 private:
  // Opens the conversion; throws invalid_conversion_error tagged with both
  // encodings when iconv does not support it.
  void init(const std::string from, const std::string to);

  iconv_t descriptor;
  int errorCount;
  std::string replacement;
  // Bytes skipped per unconvertible unit: 2 or 4 for sources of two- or
  // four-byte code units, so the rest of the text stays in step; else 1.
  std::size_t unitSize;
};

#endif
