// Checks of internal invariants that stay active in release builds.
// Use only for conditions no outside input can reach: bad input is an error
// path, and inside a bridge an abort would take the Java host down with it.
#ifndef CORVANE_EXCEPTIONS_ASSERT_H
#define CORVANE_EXCEPTIONS_ASSERT_H

#include <cstdio>
#include <cstdlib>

namespace corvane {

[[noreturn]] inline void assertionFailed(const char* expression, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace corvane

#define CORVANE_ASSERT(expression) \
  ((expression) ? static_cast<void>(0) : ::corvane::assertionFailed(#expression, __FILE__, __LINE__))

#endif
