#include "tessel/engine/PairBudget.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <limits>

#include "platform/MemoryHeadroom.h"

PairBudget PairBudget::unbounded() {
  return PairBudget{std::numeric_limits<std::size_t>::max(), ".", 0, 0.0};
}

PairBudget PairBudget::of(const TesselConfig& config, const std::string& baseName) {
  PairBudget budget = unbounded();
  budget.minWordFreq = config.minWordFreq;
  budget.minPairFreq = config.minPairFreq;
  if (config.memoryMegabytes > 0.0) {
    const double bytes = config.memoryMegabytes * 1024.0 * 1024.0;
    if (bytes < static_cast<double>(std::numeric_limits<std::size_t>::max() / 2)) {
      budget.bytes = static_cast<std::size_t>(bytes);
    }
  } else {
    const std::uint64_t headroom = platform::memoryHeadroom();
    if (headroom / 2 < std::numeric_limits<std::size_t>::max()) budget.bytes = static_cast<std::size_t>(headroom / 2);
  }
  const char* const temporary = std::getenv("TMPDIR");
  if (temporary != nullptr && temporary[0] != '\0') {
    budget.folder = temporary;
  } else {
    // Absolute, so that the lines that name it say where it is.
    const std::size_t slash = baseName.find_last_of('/');
    if (slash != std::string::npos) budget.folder = slash == 0 ? "/" : baseName.substr(0, slash);
    std::error_code failed;
    std::string absolute = std::filesystem::absolute(budget.folder, failed).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    if (!failed && !absolute.empty()) budget.folder = absolute;
  }
  return budget;
}
