// Boost.Test builds the test module's initialisation from this name, so the definition must
// precede the include.
#define BOOST_TEST_MODULE TesselProbe
#include <boost/test/unit_test.hpp>
