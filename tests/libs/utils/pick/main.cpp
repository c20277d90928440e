// Names the test module ahead of the Boost.Test header, which needs the name.
#define BOOST_TEST_MODULE PickProbe
#include <boost/test/unit_test.hpp>
