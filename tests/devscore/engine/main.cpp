// Has Boost.Test generate the test module's startup code here, which requires the define before
// the include.
#define BOOST_TEST_MODULE DevscoreProbe
#include <boost/test/unit_test.hpp>
