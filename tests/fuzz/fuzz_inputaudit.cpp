// InputAudit's validator on any four data texts. Beyond crashes it checks:
// every error names one of the four kinds and a line from 0 up, and a
// second validation of the same texts finds the same errors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "inputaudit/engine/FileKind.h"
#include "inputaudit/engine/InputAuditor.h"

namespace {

struct Findings {
  std::vector<int> kinds;
  std::vector<int> lines;
  std::vector<std::string> messages;
};

Findings validate(const std::string texts[4], unsigned given) {
  std::unique_ptr<std::istringstream> streams[4];
  for (int i = 0; i < 4; ++i) {
    if (given & (1u << i)) streams[i].reset(new std::istringstream(texts[i]));
  }
  InputAuditor auditor;
  auditor.validateStreams(streams[0].get(), streams[1].get(), streams[2].get(), streams[3].get());
  Findings findings;
  auditor.getErrors(findings.kinds, findings.lines, findings.messages);
  return findings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const unsigned given = input.byte();
  // In the order validateStreams takes them: word-tag, word, pair-tag, pair.
  std::string texts[4];
  for (int i = 0; i < 3; ++i) texts[i] = input.until(0);
  texts[3] = input.rest();
  const int kindOf[4] = {FileKind::WTG, FileKind::WRD, FileKind::PTG, FileKind::PR};

  const Findings findings = validate(texts, given);
  FUZZ_CHECK(findings.kinds.size() == findings.lines.size() && findings.lines.size() == findings.messages.size(),
             "error lists differ in length");
  for (std::size_t i = 0; i < findings.kinds.size(); ++i) {
    // A kind not given is an error of that kind too ("No ... file will be
    // analized."), so every error names one of the four.
    bool known = false;
    for (int k = 0; k < 4; ++k) known |= findings.kinds[i] == kindOf[k];
    FUZZ_CHECK(known, "error for kind " + std::to_string(findings.kinds[i]) + ": " + findings.messages[i]);
    FUZZ_CHECK(findings.lines[i] >= 0, findings.messages[i]);
  }
  const Findings again = validate(texts, given);
  FUZZ_CHECK(again.messages == findings.messages && again.lines == findings.lines, "a second validation differs");
  return 0;
}
