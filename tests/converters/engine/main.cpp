// Defining the module name before the include makes Boost.Test generate main.
#define BOOST_TEST_MODULE OrdmeshProbe
#include <boost/test/unit_test.hpp>
