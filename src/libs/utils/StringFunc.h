// Free string helpers shared by every part of the suite: byte classes, case
// conversion, trimming and removal, tokenising, paths, number parsing and
// printing, UTF-8 and code points. They work byte by byte on UTF-8 held in
// std::string; only ASCII bytes belong to a class, and no result depends on
// the process locale.
//
// Naming: a function ending in `Ref` changes its argument in place; the one of
// the same stem ending in `Cpy` returns a changed copy and leaves its argument
// alone. The concat family gives both forms one name: called on a modifiable
// string it appends in place, on a constant one or a temporary it returns a copy.
#ifndef CORVANE_UTILS_STRINGFUNC_H
#define CORVANE_UTILS_STRINGFUNC_H

#include <cstdint>
#include <string>
#include <vector>

#include "utils/SentenceMark.h"

// ---- Case conversion: ASCII letters only; bytes from 0x80 up never change.
void toLowerCaseRef(std::string& s);
void toUpperCaseRef(std::string& s);
std::string toLowerCaseCpy(const std::string& s);
std::string toUpperCaseCpy(const std::string& s);

// ---- Trimming, from the end first, then from the start.
// Cuts the bytes 0x00-0x20 (controls and space; not DEL, not 0x80 and up).
void trimStringRef(std::string& s);
std::string trimStringCpy(const std::string& s);
// Cuts whitespace (09-0D, 20) and ASCII punctuation; any other byte stops it.
void trimPunctRef(std::string& s);
std::string trimPunctCpy(const std::string& s);

// ---- Removal of byte groups anywhere in the string (order of the rest kept).
void removePunctRef(std::string& s);                  // ASCII punctuation
void removeUnprintableRef(std::string& s);            // bytes 0x00-0x1F
void removeNumsRef(std::string& s);                   // digits 0-9
void removeCharsRef(std::string& s, const std::string& chars);  // every byte found in chars
std::string removePunctCpy(const std::string& s);
std::string removeUnprintableCpy(const std::string& s);
std::string removeNumsCpy(const std::string& s);
std::string removeCharsCpy(const std::string& s, const std::string& chars);

// ---- Tests.
// Line feed, form feed or carriage return (not the vertical tab).
bool isnewline(char c);
// Every byte is whitespace (09-0D, 20); true for the empty string. Sits beside
// the C library's character test of the same name.
bool isspace(std::string s);
// "." or the full-width comma U+FF0C.
bool isPeriod(std::string s);
// One ASCII punctuation byte, the ideographic full stop U+3002 or the full-width comma U+FF0C.
bool isPunct(std::string s);
bool containsNums(const std::string& s);
// part occurs in text as a byte sequence; an empty part occurs in every text.
bool containsString(std::string text, std::string part);
// The whole text matches pattern (Boost regex, Perl syntax). A pattern that
// does not compile throws the regex library's error (a std::runtime_error).
bool matchesRegex(std::string text, std::string pattern);
// Bytes that are not UTF-8 continuation bytes (80-BF): the character count of
// well-formed UTF-8. Validates nothing.
std::uint32_t countUtf8Chars(const std::string& s);
std::string replaceCharCpy(const std::string& s, char from, char to);

// ---- Tokenising. tokens is emptied first, then gets the maximal runs of
// non-separator bytes, in order; no token is empty. Separators are the bytes
// of delimiters up to its first NUL, and NUL itself; tokenizeString also
// splits at whitespace, tokenizeStringExact does not.
void tokenizeString(const std::string& s, std::vector<std::string>& tokens, const std::string& delimiters);
void tokenizeStringExact(const std::string& s, std::vector<std::string>& tokens,
                         const std::string& delimiters);

// ---- Paths; '/' and '\' are both separators.
// Last component; a trailing separator is ignored once. A name without any
// separator yields the empty string.
std::string getFileName(const std::string& path);
// Everything before the last separator. "", "/" and "X:\" come back unchanged,
// and so does a name without any separator.
std::string getParentPath(const std::string& path);
// Everything before the last '.', unless there is none or it lies in a folder name.
std::string dropExtention(const std::string& path);
// Cuts ".extension" (extension given without its '.') from the end when the
// path ends that way and is longer than the extension; else path unchanged.
std::string dropExtention(const std::string& path, std::string extension);

// ---- Numbers. Both read the whole trimmed text (up to its first NUL) as one
// decimal number and write value only when they return true.
// Optional sign and digits; beyond the int range clamps to INT_MIN / INT_MAX.
bool parseInt(const std::string& s, int& value);
// Optional sign, digits with at most one '.', optional exponent e/E/d/D with
// optional sign. No inf, nan or hex. Overflow gives +-infinity, underflow 0.
bool parseDouble(const std::string& s, double& value);

// ---- Concatenation: s followed by n as a default output stream writes it
// (doubles as %g with six significant digits: 5.0 -> "5", 1234567.0 -> "1.23457e+06").
std::string concatInt(const std::string& s, int n);
std::string& concatInt(std::string& s, int n);
std::string concatUInt(const std::string& s, unsigned int n);
std::string& concatUInt(std::string& s, unsigned int n);
std::string concatDouble(const std::string& s, double n);
std::string& concatDouble(std::string& s, double n);
std::string concatLong(const std::string& s, long n);
std::string& concatLong(std::string& s, long n);

// ---- UTF-8 and code points. Valid code points: 0-0x10FFFF without the
// surrogates D800-DFFF.
// True when s is exactly one well-formed UTF-8 character (no overlong form,
// no surrogate, nothing above U+10FFFF); codePoint is written only then.
bool parseUTF8(const std::string& s, unsigned int& codePoint);
// Replaces out by the UTF-8 bytes of a valid code point; false (out untouched) otherwise.
bool unicodeToUTF8(const unsigned int& codePoint, std::string& out);
// The UTF-8 bytes, or the empty string for an invalid code point.
std::string unicodeToUTF8(const unsigned int& codePoint);
// The bytes of codePoint in an encoding iconv knows by name. Throws
// invalid_argument_error for an invalid code point (err_unicode_value) and
// invalid_conversion_error for an unknown encoding (err_target_encoding) or a
// failed conversion (err_target_encoding, err_unicode_value).
std::string unicodeToString(const unsigned int codePoint, const std::string& encoding);

#endif
