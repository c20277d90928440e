// String helpers: byte classes come from the fixed table in ByteClass.h, numbers
// go through std::from_chars / std::to_chars, so no result depends on a locale.
#include "utils/StringFunc.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

#include <boost/regex.hpp>

#include "exceptions/Assert.h"
#include "exceptions/ExceptionBase.h"
#include "utils/ByteClass.h"
#include "utils/Utf8Unit.h"

namespace {

using corvane::byteclass::is;
namespace bc = corvane::byteclass;

// The two multi-byte characters that count as punctuation.
const std::string kFullWidthComma = "\xEF\xBC\x8C";     // U+FF0C
const std::string kIdeographicStop = "\xE3\x80\x82";    // U+3002

template <class Pred>
void eraseIf(std::string& s, Pred pred) {
  s.erase(std::remove_if(s.begin(), s.end(), pred), s.end());
}

// Cuts the bytes of class mask from the end, then from the start.
void trimClass(std::string& s, std::uint8_t mask) {
  std::size_t end = s.size();
  while (end > 0 && is(s[end - 1], mask)) --end;
  s.erase(end);
  std::size_t start = 0;
  while (start < s.size() && is(s[start], mask)) ++start;
  s.erase(0, start);
}

typedef std::array<bool, 256> ByteSet;

// Separators of a tokeniser: the delimiter bytes up to the first NUL, and NUL
// itself, so a NUL in the text always splits.
ByteSet delimiterSet(const std::string& delimiters) {
  ByteSet set{};
  set[0] = true;
  for (char c : delimiters) {
    if (c == '\0') break;
    set[static_cast<unsigned char>(c)] = true;
  }
  return set;
}

void tokenize(const std::string& s, std::vector<std::string>& tokens, const ByteSet& separators,
              bool splitAtWhitespace) {
  tokens.clear();
  auto isSeparator = [&](char c) {
    return separators[static_cast<unsigned char>(c)] || (splitAtWhitespace && corvane::isSpaceByte(c));
  };
  std::size_t pos = 0;
  const std::size_t size = s.size();
  while (true) {
    while (pos < size && isSeparator(s[pos])) ++pos;
    if (pos == size) return;
    std::size_t end = pos;
    while (end < size && !isSeparator(s[end])) ++end;
    tokens.emplace_back(s, pos, end - pos);
    pos = end;
  }
}

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t lastPathSeparator(const std::string& path, std::size_t count) {
  for (std::size_t i = count; i > 0; --i) {
    if (isPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string::npos;
}

// The text a number reader looks at: trimmed, and cut at its first NUL as a
// C string would be.
std::string numberText(const std::string& s) {
  std::string text = trimStringCpy(s);
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.erase(nul);
  return text;
}

std::size_t skipDigits(const std::string& text, std::size_t pos) {
  while (pos < text.size() && corvane::isDigitByte(text[pos])) ++pos;
  return pos;
}

// Decides, for a well-formed decimal number that does not fit a double,
// whether it is too large (true) or too small (false): the decimal exponent
// of its first significant digit says which side of 1 it lies on.
bool exceedsAboveOne(const std::string& text) {
  std::size_t pos = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const std::size_t intStart = pos;
  const std::size_t intEnd = skipDigits(text, pos);
  std::size_t fracStart = intEnd, fracEnd = intEnd;
  if (intEnd < text.size() && text[intEnd] == '.') {
    fracStart = intEnd + 1;
    fracEnd = skipDigits(text, fracStart);
  }
  // Saturating exponent: anything beyond a billion decides the side by itself.
  const long long kLimit = 1000000000LL;
  long long exponent = 0;
  if (fracEnd < text.size()) {  // the exponent letter
    std::size_t e = fracEnd + 1;
    bool negative = false;
    if (text[e] == '+' || text[e] == '-') negative = text[e++] == '-';
    for (; e < text.size(); ++e) {
      exponent = std::min(kLimit, exponent * 10 + (text[e] - '0'));
    }
    if (negative) exponent = -exponent;
  }
  long long magnitude = 0;
  std::size_t first = intStart;
  while (first < intEnd && text[first] == '0') ++first;
  if (first < intEnd) {
    magnitude = static_cast<long long>(std::min<std::size_t>(intEnd - first - 1, kLimit));
  } else {
    std::size_t firstFrac = fracStart;
    while (firstFrac < fracEnd && text[firstFrac] == '0') ++firstFrac;
    magnitude = -static_cast<long long>(std::min<std::size_t>(firstFrac - fracStart + 1, kLimit));
  }
  return magnitude + exponent >= 0;
}

template <class Integer>
std::string& appendInteger(std::string& s, Integer n) {
  char buffer[24];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, n);
  CORVANE_ASSERT(result.ec == std::errc());
  s.append(buffer, result.ptr);
  return s;
}

// As a default output stream writes a double: %g with six significant digits.
// std::to_chars with an explicit precision is defined as exactly that, without
// any locale.
std::string& appendDouble(std::string& s, double n) {
  char buffer[32];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::general, 6);
  CORVANE_ASSERT(result.ec == std::errc());
  s.append(buffer, result.ptr);
  return s;
}

bool isValidCodePoint(unsigned int codePoint) {
  return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Closes an iconv conversion on every way out of the scope that opened it.
class IconvHandle {
 public:
  explicit IconvHandle(iconv_t handle) : handle_(handle) {}
  ~IconvHandle() { iconv_close(handle_); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

// ---------------------------------------------------------------- case

void toLowerCaseRef(std::string& s) {
  for (char& c : s) {
    if (corvane::isUpperByte(c)) c = static_cast<char>(c + 0x20);
  }
}

void toUpperCaseRef(std::string& s) {
  for (char& c : s) {
    if (corvane::isLowerByte(c)) c = static_cast<char>(c - 0x20);
  }
}

std::string toLowerCaseCpy(const std::string& s) {
  std::string copy(s);
  toLowerCaseRef(copy);
  return copy;
}

std::string toUpperCaseCpy(const std::string& s) {
  std::string copy(s);
  toUpperCaseRef(copy);
  return copy;
}

// ---------------------------------------------------------------- trimming

void trimStringRef(std::string& s) { trimClass(s, bc::kTrim); }

std::string trimStringCpy(const std::string& s) {
  std::string copy(s);
  trimStringRef(copy);
  return copy;
}

void trimPunctRef(std::string& s) { trimClass(s, bc::kSpace | bc::kPunct); }

std::string trimPunctCpy(const std::string& s) {
  std::string copy(s);
  trimPunctRef(copy);
  return copy;
}

// ---------------------------------------------------------------- removal

void removePunctRef(std::string& s) { eraseIf(s, corvane::isPunctByte); }

void removeUnprintableRef(std::string& s) { eraseIf(s, corvane::isUnprintableByte); }

void removeNumsRef(std::string& s) { eraseIf(s, corvane::isDigitByte); }

void removeCharsRef(std::string& s, const std::string& chars) {
  ByteSet set{};
  for (char c : chars) set[static_cast<unsigned char>(c)] = true;
  eraseIf(s, [&set](char c) { return set[static_cast<unsigned char>(c)]; });
}

std::string removePunctCpy(const std::string& s) {
  std::string copy(s);
  removePunctRef(copy);
  return copy;
}

std::string removeUnprintableCpy(const std::string& s) {
  std::string copy(s);
  removeUnprintableRef(copy);
  return copy;
}

std::string removeNumsCpy(const std::string& s) {
  std::string copy(s);
  removeNumsRef(copy);
  return copy;
}

std::string removeCharsCpy(const std::string& s, const std::string& chars) {
  std::string copy(s);
  removeCharsRef(copy, chars);
  return copy;
}

// ---------------------------------------------------------------- tests

bool isnewline(char c) { return corvane::isNewlineByte(c); }

bool isspace(std::string s) { return std::all_of(s.begin(), s.end(), corvane::isSpaceByte); }

bool isPeriod(std::string s) { return s == "." || s == kFullWidthComma; }

bool isPunct(std::string s) {
  return (s.size() == 1 && corvane::isPunctByte(s[0])) || s == kIdeographicStop || s == kFullWidthComma;
}

bool containsNums(const std::string& s) { return std::any_of(s.begin(), s.end(), corvane::isDigitByte); }

bool containsString(std::string text, std::string part) { return text.find(part) != std::string::npos; }

bool matchesRegex(std::string text, std::string pattern) {
  return boost::regex_match(text, boost::regex(pattern));
}

std::uint32_t countUtf8Chars(const std::string& s) {
  return static_cast<std::uint32_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !corvane::isContinuationByte(c); }));
}

std::string replaceCharCpy(const std::string& s, char from, char to) {
  std::string copy(s);
  std::replace(copy.begin(), copy.end(), from, to);
  return copy;
}

// ---------------------------------------------------------------- tokenising

void tokenizeString(const std::string& s, std::vector<std::string>& tokens, const std::string& delimiters) {
  tokenize(s, tokens, delimiterSet(delimiters), true);
}

void tokenizeStringExact(const std::string& s, std::vector<std::string>& tokens,
                         const std::string& delimiters) {
  tokenize(s, tokens, delimiterSet(delimiters), false);
}

// ---------------------------------------------------------------- paths

std::string getFileName(const std::string& path) {
  if (path.empty()) return std::string();
  std::size_t count = path.size();
  if (isPathSeparator(path[count - 1])) --count;  // one trailing separator only
  std::size_t separator = lastPathSeparator(path, count);
  if (separator == std::string::npos) return std::string();
  return path.substr(separator + 1, count - separator - 1);
}

std::string getParentPath(const std::string& path) {
  if (path.empty() || path == "/") return path;
  if (path.size() == 3 && path[1] == ':' && path[2] == '\\') return path;  // drive root
  std::size_t separator = lastPathSeparator(path, path.size());
  if (separator == std::string::npos) return path;
  return path.substr(0, separator);
}

std::string dropExtention(const std::string& path) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return path;
  std::size_t separator = lastPathSeparator(path, path.size());
  if (separator != std::string::npos && separator > dot) return path;
  return path.substr(0, dot);
}

std::string dropExtention(const std::string& path, std::string extension) {
  if (extension.size() >= path.size()) return path;
  const std::size_t tail = path.size() - extension.size();
  if (path.compare(tail, extension.size(), extension) != 0) return path;
  if (path[tail - 1] != '.') return path;
  return path.substr(0, tail - 1);
}

// ---------------------------------------------------------------- numbers

bool parseInt(const std::string& s, int& value) {
  const std::string text = numberText(s);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::size_t digitsStart = pos;
  pos = skipDigits(text, pos);
  if (pos == digitsStart || pos != text.size()) return false;

  // Accumulate the magnitude, saturating just past the int range; long is
  // wider than int here, so clamping must be done by hand.
  const unsigned long long kBeyond = static_cast<unsigned long long>(INT_MAX) + 2;
  unsigned long long magnitude = 0;
  for (std::size_t i = digitsStart; i < pos; ++i) {
    magnitude = std::min(kBeyond, magnitude * 10 + static_cast<unsigned>(text[i] - '0'));
  }
  if (negative) {
    const unsigned long long kMinMagnitude = static_cast<unsigned long long>(INT_MAX) + 1;
    value = magnitude >= kMinMagnitude ? INT_MIN : -static_cast<int>(magnitude);
  } else {
    value = magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
  }
  return true;
}

bool parseDouble(const std::string& s, double& value) {
  std::string text = numberText(s);
  // [sign] (digits [. [digits]] | . digits) [(e|E|d|D) [sign] digits]
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t intStart = pos;
  pos = skipDigits(text, pos);
  std::size_t mantissaDigits = pos - intStart;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fracStart = ++pos;
    pos = skipDigits(text, pos);
    mantissaDigits += pos - fracStart;
  }
  if (mantissaDigits == 0) return false;
  if (pos < text.size()) {
    char letter = text[pos];
    if (letter != 'e' && letter != 'E' && letter != 'd' && letter != 'D') return false;
    text[pos++] = 'e';  // from_chars knows only e/E
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t expStart = pos;
    pos = skipDigits(text, pos);
    if (pos == expStart || pos != text.size()) return false;
  }

  // from_chars takes no leading '+'.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  double result = 0.0;
  std::from_chars_result parsed = std::from_chars(first, last, result, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // The text is a number, only not a representable one: saturate like the
    // C library does, keeping the sign.
    const bool negative = text[0] == '-';
    if (exceedsAboveOne(text)) {
      result = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else {
      result = negative ? -0.0 : 0.0;
    }
  } else if (parsed.ec != std::errc() || parsed.ptr != last) {
    return false;  // not reached for text the grammar above accepted
  }
  value = result;
  return true;
}

// ---------------------------------------------------------------- concatenation

std::string concatInt(const std::string& s, int n) {
  std::string copy(s);
  return appendInteger(copy, n);
}

std::string& concatInt(std::string& s, int n) { return appendInteger(s, n); }

std::string concatUInt(const std::string& s, unsigned int n) {
  std::string copy(s);
  return appendInteger(copy, n);
}

std::string& concatUInt(std::string& s, unsigned int n) { return appendInteger(s, n); }

std::string concatDouble(const std::string& s, double n) {
  std::string copy(s);
  return appendDouble(copy, n);
}

std::string& concatDouble(std::string& s, double n) { return appendDouble(s, n); }

std::string concatLong(const std::string& s, long n) {
  std::string copy(s);
  return appendInteger(copy, n);
}

std::string& concatLong(std::string& s, long n) { return appendInteger(s, n); }

// ---------------------------------------------------------------- UTF-8

bool parseUTF8(const std::string& s, unsigned int& codePoint) {
  return corvane::decodeUtf8Unit(reinterpret_cast<const unsigned char*>(s.data()), s.size(), codePoint);
}

bool unicodeToUTF8(const unsigned int& codePoint, std::string& out) {
  const unsigned int cp = codePoint;
  if (!isValidCodePoint(cp)) return false;
  char bytes[4];
  std::size_t count;
  if (cp <= 0x7F) {
    bytes[0] = static_cast<char>(cp);
    count = 1;
  } else if (cp <= 0x7FF) {
    bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    count = 2;
  } else if (cp <= 0xFFFF) {
    bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    count = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    count = 4;
  }
  out.assign(bytes, count);
  return true;
}

std::string unicodeToUTF8(const unsigned int& codePoint) {
  std::string out;
  unicodeToUTF8(codePoint, out);
  return out;
}

std::string unicodeToString(const unsigned int codePoint, const std::string& encoding) {
  const std::string utf8 = unicodeToUTF8(codePoint);
  if (utf8.empty()) {
    BOOST_THROW_EXCEPTION(invalid_argument_error("The number is not a valid Unicode value.")
                          << err_unicode_value(codePoint));
  }

  errno = 0;
  iconv_t handle = iconv_open(encoding.c_str(), "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) {
    // No memory for the conversion's state is no verdict on the encoding.
    if (errno == ENOMEM) throw std::bad_alloc();
    BOOST_THROW_EXCEPTION(invalid_conversion_error() << err_target_encoding(encoding));
  }
  IconvHandle conversion(handle);

  char input[4];
  std::memcpy(input, utf8.data(), utf8.size());
  char* inputPointer = input;
  std::size_t inputBytesLeft = utf8.size();

  // Twelve bytes hold any one character in any encoding of interest; a
  // character that needs more is reported as a failed conversion. No second
  // call flushes a shift state: the bytes are returned exactly as written.
  const std::size_t kOutputSize = 12;
  char output[kOutputSize];
  char* outputPointer = output;
  std::size_t outputBytesLeft = kOutputSize;

  const std::size_t result = iconv(conversion.get(), &inputPointer, &inputBytesLeft, &outputPointer, &outputBytesLeft);
  if (result != 0) {  // an error, or an irreversible (lossy) conversion
    BOOST_THROW_EXCEPTION(invalid_conversion_error() << err_target_encoding(encoding)
                                                     << err_unicode_value(codePoint));
  }
  CORVANE_ASSERT(inputBytesLeft == 0);
  return std::string(output, kOutputSize - outputBytesLeft);
}
