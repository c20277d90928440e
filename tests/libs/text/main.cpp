// Defined before the include, so Boost.Test sets up the module here.
#define BOOST_TEST_MODULE TextProbe
#include <boost/test/unit_test.hpp>
