// The word and pair files that the rest of the suite reads: word-tag (.wtg),
// word (.wrd), pair-tag (.ptg) and pair (.pr). Word columns are as wide as the
// longest word plus two, in bytes; numbers are zero-filled to ten digits; pair
// weights are rounded half away from zero. Words are written as they are.
#ifndef CORVANE_TESSEL_ENGINE_WORDPAIRFILES_H
#define CORVANE_TESSEL_ENGINE_WORDPAIRFILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// x + 0.5 truncated toward zero for x >= 0, x - 0.5 truncated otherwise:
// 2.5 gives 3, -2.5 gives -3, 0.4 gives 0. Values beyond the int range give
// the nearest bound.
int roundHalfAway(double x);

namespace corvane {
namespace field {

// roundHalfAway without the int limit, so that a pair file never shows a
// wrapped weight; it agrees with roundHalfAway on the whole int range.
std::int64_t roundHalfAwayWide(double x);

}  // namespace field
}  // namespace corvane

// The lines of the four files, appended to `lines`. `width` is the word
// column's: the byte length of the longest word written plus two. Ids are
// vertex numbers of the written words plus one.
namespace corvane {
namespace wordpair {

// ".wtg": per word, the word, its id and its frequency.
void appendWordTagHeader(std::string& lines, std::size_t width);
void appendWordTagLine(std::string& lines, std::string_view word, std::int64_t id, std::int64_t frequency,
                       std::size_t width);
// ".wrd": per word, the word and its frequency.
void appendWordHeader(std::string& lines, std::size_t width);
void appendWordLine(std::string& lines, std::string_view word, std::int64_t frequency, std::size_t width);
// ".ptg": per pair, the ids of its two words and its rounded weight.
void appendPairTagHeader(std::string& lines);
void appendPairTagLine(std::string& lines, std::int64_t sourceId, std::int64_t targetId, double weight);
// ".pr": per pair, its two words and its rounded weight.
void appendPairHeader(std::string& lines, std::size_t width);
void appendPairLine(std::string& lines, std::string_view source, std::string_view target, double weight,
                    std::size_t width);

}  // namespace wordpair
}  // namespace corvane

#endif
