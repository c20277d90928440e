// Sets the module name that Boost.Test reports for these tests.
#define BOOST_TEST_MODULE CaptionProbe
#include <boost/test/unit_test.hpp>
