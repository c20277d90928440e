// The header below builds the test module's start-up from this name.
#define BOOST_TEST_MODULE CmdlineProbe
#include <boost/test/unit_test.hpp>
