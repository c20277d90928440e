#include "streamfilters/EncodingConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "utils/StringFunc.h"

namespace {

// Blocks are large enough that a big text costs few iconv calls and few
// stream writes, and small enough to come from the heap without fresh pages.
// The output does not depend on the block size: a sequence cut by a block
// border is carried into the next block, and a failed pass is one that
// produced nothing, which only unconvertible input causes.
const std::size_t kInputBlock = 1 << 13;
// Room for the widest growth (one input byte to four output bytes, as from
// UTF-8 to UTF-32); a fuller block is simply written and the rest carried.
const std::size_t kOutputBlock = 4 * kInputBlock;

// Code-unit size of the source encoding: UTF-16 and UCS-2 have two-byte
// units, UTF-32 and UCS-4 four-byte ones (also with an endianness suffix or
// iconv options after "//"); every other encoding is handled byte-wise.
std::size_t codeUnitSize(const std::string& encoding) {
  std::string name;
  for (std::size_t i = 0; i < encoding.size(); ++i) {
    char c = encoding[i];
    if (c == '/') break;
    if (c == '-' || c == '_') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name.push_back(c);
  }
  auto startsWith = [&name](const char* prefix) { return name.compare(0, std::strlen(prefix), prefix) == 0; };
  if (startsWith("UTF16") || startsWith("UCS2")) return 2;
  if (startsWith("UTF32") || startsWith("UCS4")) return 4;
  return 1;
}

const iconv_t kInvalidDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

EncodingConverter::EncodingConverter(std::string from, std::string to, std::string replacement)
    : descriptor(kInvalidDescriptor), errorCount(0), replacement(std::move(replacement)), unitSize(1) {
  init(from, to);
}

EncodingConverter::EncodingConverter(std::string from, std::string to, unsigned int replacement)
    : descriptor(kInvalidDescriptor), errorCount(0), replacement(unicodeToString(replacement, to)),
      unitSize(1) {
  init(from, to);
}

EncodingConverter::~EncodingConverter() {
  if (iconv_close(descriptor) != 0) CORVANE_ASSERT(false);
}

void EncodingConverter::init(const std::string from, const std::string to) {
  errorCount = 0;
  errno = 0;
  descriptor = iconv_open(to.c_str(), from.c_str());
  if (descriptor == kInvalidDescriptor) {
    // No memory for the conversion's state is no verdict on the encoding.
    if (errno == ENOMEM) throw std::bad_alloc();
    BOOST_THROW_EXCEPTION(invalid_conversion_error() << err_source_encoding(from)
                                                     << err_target_encoding(to));
  }
  unitSize = codeUnitSize(from);
}

void EncodingConverter::filter(std::istream& in, std::ostream& out) {
  std::unique_ptr<char[]> input(new char[kInputBlock]);
  std::unique_ptr<char[]> output(new char[kOutputBlock]);
  std::size_t carried = 0;  // unconsumed bytes kept at the front of the input block

  while (in.good() || carried > 0) {
    if (in.good()) {
      in.read(input.get() + carried, static_cast<std::streamsize>(kInputBlock - carried));
      carried += static_cast<std::size_t>(in.gcount());
    }
    // Nothing left: an iconv call without input would change nothing (and a
    // null input pointer would reset a stateful conversion, which we never do).
    if (carried == 0) break;

    char* inPtr = input.get();
    std::size_t inputBytesLeft = carried;
    char* outPtr = output.get();
    std::size_t outputRoom = kOutputBlock;
    std::size_t result = iconv(descriptor, &inPtr, &inputBytesLeft, &outPtr, &outputRoom);
    std::size_t produced = kOutputBlock - outputRoom;
    if (produced > 0) out.write(output.get(), static_cast<std::streamsize>(produced));

    // The reason iconv gives is not needed: output full or a sequence cut by
    // the block's end leave something converted, and the rest is carried.
    // Only a pass that converts nothing meets unconvertible input.
    if (result == static_cast<std::size_t>(-1) && produced == 0) {
      CORVANE_ASSERT(inputBytesLeft > 0);
      std::size_t skipped = std::min(unitSize, inputBytesLeft);
      inPtr += skipped;
      inputBytesLeft -= skipped;
      out.write(replacement.data(), static_cast<std::streamsize>(replacement.size()));
      ++errorCount;
    }

    std::memmove(input.get(), inPtr, inputBytesLeft);
    carried = inputBytesLeft;
  }
}

int EncodingConverter::getErrorCount() const { return errorCount; }

void EncodingConverter::resetErrorCount() { errorCount = 0; }
