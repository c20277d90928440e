#include <boost/test/unit_test.hpp>

#include <pthread.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <thread>

#include "platform/ThreadMemory.h"

namespace {

// The stack and guard a thread started with the default attributes maps, as
// the running thread itself reports them.
std::size_t mappedByAThread() {
  std::size_t mapped = 0;
  std::thread thread([&mapped] {
    pthread_attr_t own;
    if (::pthread_getattr_np(::pthread_self(), &own) != 0) return;
    std::size_t stack = 0;
    std::size_t guard = 0;
    if (::pthread_attr_getstacksize(&own, &stack) == 0 && ::pthread_attr_getguardsize(&own, &guard) == 0) {
      mapped = stack + guard;
    }
    ::pthread_attr_destroy(&own);
  });
  thread.join();
  return mapped;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(thread_memory)

// Run as well with the stack limit unlimited, where the C library gives a
// thread its architecture's own size, and with a limit of its own.
BOOST_AUTO_TEST_CASE(a_threads_stack_as_the_c_library_maps_it) {
  const std::size_t mapped = mappedByAThread();
  BOOST_TEST_MESSAGE("a thread maps " << mapped << " bytes of stack and guard");
  BOOST_TEST(mapped > 0u);
  BOOST_TEST(platform::threadStackSize() == mapped);
}

// Run as well with a stack limit of 16 TB, where the reserve of four billion
// threads is beyond 64 bits.
BOOST_AUTO_TEST_CASE(the_reserve_of_many_threads_saturates) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t each = platform::threadAddressSpace(1);
  BOOST_TEST(each >= platform::threadStackSize());
  BOOST_TEST(platform::threadAddressSpace(0) == 0u);
  for (const unsigned threads : {2u, 8u, 1000u, UINT_MAX}) {
    BOOST_TEST_CONTEXT(threads << " threads") {
      const unsigned __int128 product = static_cast<unsigned __int128>(each) * threads;
      const std::uint64_t expected = product > most ? most : static_cast<std::uint64_t>(product);
      BOOST_TEST(platform::threadAddressSpace(threads) == expected);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()
