// Sets up the Boost.Test module, so the define must precede the include.
#define BOOST_TEST_MODULE SieveProbe
#include <boost/test/unit_test.hpp>
