// Boost.Test builds the module's setup from this macro, defined before the include.
#define BOOST_TEST_MODULE PlatformProbe
#include <boost/test/unit_test.hpp>
