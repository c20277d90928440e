// Sets the Boost.Test module name, which must precede the include.
#define BOOST_TEST_MODULE LogProbe
#include <boost/test/unit_test.hpp>
