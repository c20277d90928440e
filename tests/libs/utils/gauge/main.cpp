// Boost.Test needs the module name defined ahead of its header.
#define BOOST_TEST_MODULE GaugeProbe
#include <boost/test/unit_test.hpp>
