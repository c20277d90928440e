// Names the test module ahead of the Boost.Test header, which needs the name.
#define BOOST_TEST_MODULE IoopsProbe
#include <boost/test/unit_test.hpp>
