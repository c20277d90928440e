// Has Boost.Test generate the test module's startup code, so it must precede the include.
#define BOOST_TEST_MODULE RelaymapProbe
#include <boost/test/unit_test.hpp>
