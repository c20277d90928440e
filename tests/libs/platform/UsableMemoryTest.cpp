#include <boost/test/unit_test.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/UsableMemory.h"

namespace {

// Sets a soft limit for the life of the object; the hard limit stays, so the
// old value can be put back.
class SoftLimit {
 public:
  SoftLimit(int resource, rlim_t value) : resource(resource) {
    getrlimit(resource, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = value;
    BOOST_REQUIRE(setrlimit(resource, &lowered) == 0);
  }
  ~SoftLimit() { setrlimit(resource, &saved); }

 private:
  int resource;
  rlimit saved{};
};

std::uint64_t physicalMemory() {
  return static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

BOOST_AUTO_TEST_SUITE(usable_memory)

BOOST_AUTO_TEST_CASE(physical_memory_lowered_by_the_resident_size_limit) {
  BOOST_TEST(platform::usableMemory() <= physicalMemory());
  BOOST_TEST(platform::usableMemory() > 0u);
  // The address-space and data limits would also bind a sanitizer's own
  // reservations; the resident-size limit, which the system leaves alone,
  // shows the same rule.
  const rlim_t limit = 123u << 20;
  {
    SoftLimit lowered(RLIMIT_RSS, limit);
    BOOST_TEST(platform::usableMemory() == std::min<std::uint64_t>(limit, physicalMemory()));
  }
  BOOST_TEST(platform::usableMemory() <= physicalMemory());
}

BOOST_AUTO_TEST_SUITE_END()
