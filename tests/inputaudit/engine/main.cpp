// Sets up the test program; the macro must precede the include.
#define BOOST_TEST_MODULE AuditProbe
#include <boost/test/unit_test.hpp>
