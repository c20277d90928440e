#define BOOST_TEST_MODULE NamefindProbe
#include <boost/test/unit_test.hpp>
