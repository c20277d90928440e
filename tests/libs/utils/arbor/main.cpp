// Boost.Test reads this module name from its header, so it comes first.
#define BOOST_TEST_MODULE ArborProbe
#include <boost/test/unit_test.hpp>
