// Names the test module; Boost.Test's header reads the macro, so it must come before the include.
#define BOOST_TEST_MODULE VantorProbe
#include <boost/test/unit_test.hpp>
