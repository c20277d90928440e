#include "relaymap/engine/AverageOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "exceptions/Assert.h"
#include "relaymap/engine/RelaymapGraph.h"

namespace {

using Digit = std::uint32_t;
using Wide = unsigned __int128;
const unsigned kDigitBits = 32;

// A positive finite double as mantissa * 2^exponent, the mantissa odd.
struct BinaryParts {
  std::uint64_t mantissa;
  int exponent;
};

BinaryParts binaryParts(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  // Normal numbers have the leading bit implied; subnormal ones do not.
  BinaryParts parts{biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52), (biased == 0 ? 1 : biased) - 1075};
  const int zeros = __builtin_ctzll(parts.mantissa);
  parts.mantissa >>= zeros;
  parts.exponent += zeros;
  return parts;
}

int bitLength(std::uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); }

// Calls visit(frequency) for each of the chain's pairs, as listed.
template <class Visit>
void eachListedFrequency(const RelaymapPath& path, Visit visit) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double frequency = path.getGraph()->listedFrequency(path.id(i - 1), path.id(i));
    if (frequency > 0.0) visit(frequency);
  }
}

// Every chain's sum of listed frequencies as a whole number of units of
// 2^lowest (the least bit any of them has), in `width` digits of 32 bits,
// lowest first. Frequencies are doubles, so such units always exist and a
// sum is exact.
class ExactSums {
 public:
  explicit ExactSums(const std::vector<RelaymapPath>& paths) : links(paths.size(), 1) {
    // The units from the frequencies of the chains' networks, which hold
    // those of the chains' pairs.
    int lowest = 0;
    int highest = 0;  // above the top bit of any frequency
    bool any = false;
    std::size_t mostLinks = 1;
    std::vector<const RelaymapGraph*> networks;
    for (const RelaymapPath& path : paths) {
      mostLinks = std::max(mostLinks, path.size());
      const RelaymapGraph* graph = path.getGraph();
      if (path.size() < 2 || std::find(networks.begin(), networks.end(), graph) != networks.end()) continue;
      networks.push_back(graph);
      for (const double frequency : graph->listedFrequencies()) {
        if (!(frequency > 0.0)) continue;
        const BinaryParts parts = binaryParts(frequency);
        const int top = parts.exponent + bitLength(parts.mantissa);
        lowest = any ? std::min(lowest, parts.exponent) : parts.exponent;
        highest = any ? std::max(highest, top) : top;
        any = true;
      }
    }
    const int bits = highest - lowest + bitLength(mostLinks);
    width = std::max<std::size_t>(1, (static_cast<std::size_t>(bits) + kDigitBits - 1) / kDigitBits);
    digits.assign(paths.size() * width, 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (paths[i].size() > 1) links[i] = static_cast<std::uint32_t>(paths[i].size() - 1);
      eachListedFrequency(paths[i], [&](double frequency) {
        const BinaryParts parts = binaryParts(frequency);
        add(i, parts.mantissa, static_cast<unsigned>(parts.exponent - lowest));
      });
    }
    left.resize(width + 1);
    right.resize(width + 1);
  }

  // Whether every sum fits in 64 bits.
  bool narrow() const { return width <= 2; }
  std::uint64_t low64(std::size_t chain) const {
    const Digit* d = sum(chain);
    return width == 1 ? d[0] : (static_cast<std::uint64_t>(d[1]) << kDigitBits) | d[0];
  }
  std::uint32_t linksOf(std::size_t chain) const { return links[chain]; }

  // The sign of chain a's average less chain b's: of a's sum times b's links
  // less b's sum times a's links.
  int compare(std::size_t a, std::size_t b) const {
    times(a, links[b], left);
    times(b, links[a], right);
    for (std::size_t i = width + 1; i-- > 0;) {
      if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  const Digit* sum(std::size_t chain) const { return digits.data() + chain * width; }

  // Adds mantissa * 2^shift units to the chain's sum.
  void add(std::size_t chain, std::uint64_t mantissa, unsigned shift) {
    Digit* d = digits.data() + chain * width;
    Wide value = static_cast<Wide>(mantissa) << (shift % kDigitBits);
    std::uint64_t carry = 0;
    for (std::size_t i = shift / kDigitBits; i < width && (value != 0 || carry != 0); ++i) {
      const std::uint64_t digit = static_cast<std::uint64_t>(d[i]) + static_cast<Digit>(value) + carry;
      d[i] = static_cast<Digit>(digit);
      carry = digit >> kDigitBits;
      value >>= kDigitBits;
    }
    CORVANE_ASSERT(value == 0 && carry == 0);
  }

  void times(std::size_t chain, std::uint32_t factor, std::vector<Digit>& product) const {
    const Digit* d = sum(chain);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint64_t digit = static_cast<std::uint64_t>(d[i]) * factor + carry;
      product[i] = static_cast<Digit>(digit);
      carry = digit >> kDigitBits;
    }
    product[width] = static_cast<Digit>(carry);
  }

  std::size_t width = 1;
  std::vector<Digit> digits;
  // Per chain its links, 1 for a chain without one (its sum is 0).
  std::vector<std::uint32_t> links;
  mutable std::vector<Digit> left;
  mutable std::vector<Digit> right;
};

// A chain's sum that fits in 64 bits, beside its links.
struct NarrowSum {
  std::uint64_t sum;
  std::uint32_t links;
  std::size_t chain;
};

int compareNarrow(const NarrowSum& a, const NarrowSum& b) {
  if (a.links == b.links) return a.sum < b.sum ? -1 : (a.sum > b.sum ? 1 : 0);
  const Wide x = static_cast<Wide>(a.sum) * b.links;
  const Wide y = static_cast<Wide>(b.sum) * a.links;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Sorts the items by `compare` and gives each chain (chainOf) the number of
// distinct averages below its own.
template <class Item, class ChainOf, class Compare>
std::vector<std::size_t> ranksOf(std::vector<Item>& items, ChainOf chainOf, Compare compare) {
  std::sort(items.begin(), items.end(), [&compare](const Item& a, const Item& b) { return compare(a, b) < 0; });
  std::vector<std::size_t> ranked(items.size(), 0);
  std::size_t rank = 0;
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (compare(items[i - 1], items[i]) != 0) ++rank;
    ranked[chainOf(items[i])] = rank;
  }
  return ranked;
}

}  // namespace

namespace averageorder {

// Sums of 64 bits, the common case, are sorted side by side with their
// links; wider ones through their chains' places.
std::vector<std::size_t> ranks(const std::vector<RelaymapPath>& paths) {
  const ExactSums sums(paths);
  if (sums.narrow()) {
    std::vector<NarrowSum> items(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) items[i] = NarrowSum{sums.low64(i), sums.linksOf(i), i};
    return ranksOf(items, [](const NarrowSum& item) { return item.chain; }, compareNarrow);
  }
  std::vector<std::size_t> order(paths.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  return ranksOf(order, [](std::size_t chain) { return chain; },
                 [&sums](std::size_t a, std::size_t b) { return sums.compare(a, b); });
}

}  // namespace averageorder
