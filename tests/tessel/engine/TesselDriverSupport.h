// What the engine-driver checks share besides the probe's fixtures: an engine
// whose cancellation answer and protected stages the tests control, and text
// in the UTF-16 and UTF-32 forms.
#ifndef CORVANE_TESTS_TESSEL_ENGINE_TESSELDRIVERSUPPORT_H
#define CORVANE_TESTS_TESSEL_ENGINE_TESSELDRIVERSUPPORT_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tessel/engine/TesselBase.h"
#include "ProbeFixtures.h"
#include "utils/StringFunc.h"

namespace driverprobe {

namespace fs = std::filesystem;

// An engine that is cancelled from its n-th question on (never when 0) and
// lets the tests reach its chain.
class TestEngine : public TesselBase {
 public:
  bool isCancelled() override {
    ++questions;
    return cancelFrom > 0 && questions >= cancelFrom;
  }

  // After takeDiagnostics the details of an unexpected error are kept, as a
  // console front end takes them; else the engine's default applies.
  void takeDiagnostics() { setDiagnostics(diagnosticText); }
  std::string diagnostics() const { return diagnosticText.str(); }

  using TesselBase::dropFilter;
  using TesselBase::filters;
  using TesselBase::initFilters;
  using TesselBase::initSections;
  using TesselBase::storage;
  using TesselBase::unicodeFilter;

  int cancelFrom = 0;
  int questions = 0;

 private:
  std::ostringstream diagnosticText;
};

using tesselprobe::BOM;
using tesselprobe::freshFolder;
using tesselprobe::listFolder;
using tesselprobe::LogCapture;
using tesselprobe::LoggedLine;
using tesselprobe::readBytes;
using tesselprobe::writeBytes;

// UTF-8 text re-encoded as UTF-16 or UTF-32 in either byte order, with or
// without a byte-order mark. The text must be well-formed.
inline std::string encodeUnits(const std::string& utf8, int unitBytes, bool bigEndian, bool mark) {
  std::vector<unsigned int> codePoints;
  if (mark) {
    codePoints.push_back(0xFEFF);
  }
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned int codePoint = 0;
    parseUTF8(utf8.substr(i, length), codePoint);
    codePoints.push_back(codePoint);
    i += length;
  }
  std::vector<unsigned int> units;
  for (unsigned int cp : codePoints) {
    if (unitBytes == 2 && cp >= 0x10000) {
      units.push_back(0xD800 + ((cp - 0x10000) >> 10));
      units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units.push_back(cp);
    }
  }
  std::string bytes;
  for (unsigned int unit : units) {
    for (int b = 0; b < unitBytes; ++b) {
      int shift = bigEndian ? 8 * (unitBytes - 1 - b) : 8 * b;
      bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace driverprobe

#endif
