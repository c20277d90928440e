// Whole files as bytes for the self-checks: written and read back exactly,
// with no line-ending or encoding change on the way.
#ifndef CORVANE_TESTS_SUPPORT_FILEBYTES_H
#define CORVANE_TESTS_SUPPORT_FILEBYTES_H

#include <fstream>
#include <iterator>
#include <string>

namespace corvane_test {

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace corvane_test

#endif
