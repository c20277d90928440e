#include "tessel/engine/PairBudget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "platform/MemoryAllowance.h"
#include "platform/ThreadMemory.h"
#include "tessel/engine/PairCount.h"
#include "tessel/engine/PairMerge.h"

namespace {

// A spill's write block: a sixty-fourth of the budget, within these bounds.
const std::size_t kLeastSpillBlock = 64 * 1024;
const std::size_t kMostSpillBlock = 4 << 20;
// A new pair table has 1024 slots; while it doubles it holds one and a half
// times that for a moment. Two tables count at once.
const std::size_t kLeastTables = 2 * 1024 * sizeof(PairCount) * 3 / 2;

// A number of megabytes as -mem takes it: whole numbers in full, others in
// the shortest form that reads back the same.
std::string megabytesText(double megabytes) {
  if (megabytes == std::floor(megabytes) && megabytes < 1e15) {
    return std::to_string(static_cast<std::uint64_t>(megabytes));
  }
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, megabytes);
  return std::string(text, written.ptr);
}

}  // namespace

PairBudget PairBudget::unbounded() {
  return PairBudget{std::numeric_limits<std::size_t>::max(), "."};
}

std::size_t PairBudget::leastBytes() {
  return std::max(2 * PairMerge::leastBytes(), kLeastTables + 2 * kLeastSpillBlock);
}

std::size_t PairBudget::writeBlockBytes() const {
  return std::min(kMostSpillBlock, std::max(kLeastSpillBlock, bytes / 64));
}

std::size_t PairBudget::tableBytes() const {
  const std::size_t blocks = 2 * writeBlockBytes();
  return bytes > blocks ? bytes - blocks : 0;
}

std::size_t PairBudget::mergeBytes() const { return bytes / 2; }

std::string PairBudget::raisedLine() const {
  return "Memory budget raised from " + platform::sizeText(askedBytes) + " to " + platform::sizeText(bytes) +
         ", the least that counting and merging the pairs take.";
}

PairBudget PairBudget::of(const TesselConfig& config, const std::string& baseName, unsigned threads) {
  PairBudget budget = unbounded();
  if (config.memoryMegabytes > 0.0) {
    const double bytes = config.memoryMegabytes * 1024.0 * 1024.0;
    if (bytes < static_cast<double>(std::numeric_limits<std::size_t>::max() / 2)) {
      budget.bytes = static_cast<std::size_t>(bytes);
    }
    budget.choice = "Memory budget: " + megabytesText(config.memoryMegabytes) + " MB (as -mem asks)";
  } else {
    const platform::MemoryAllowance allowance = platform::memoryAllowance(platform::threadAddressSpace(threads));
    if (allowance.limit == platform::MemoryLimit::None) {
      budget.choice = "Memory budget: none (no known limit)";
    } else {
      const std::uint64_t half = allowance.bytes / 2;
      if (half < std::numeric_limits<std::size_t>::max()) budget.bytes = static_cast<std::size_t>(half);
      budget.choice = "Memory budget: " + std::to_string(half >> 20) + " MB (half of " +
                      platform::limitName(allowance.limit) + ")";
    }
  }
  if (budget.bytes < leastBytes()) {
    budget.raised = true;
    budget.askedBytes = budget.bytes;
    budget.bytes = leastBytes();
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
