// Names the test module, ahead of the Boost.Test header that reads it.
#define BOOST_TEST_MODULE BlockProbe
#include <boost/test/unit_test.hpp>
