// Names the Boost.Test module; the macro must be defined before the header.
#define BOOST_TEST_MODULE ShelfProbe
#include <boost/test/unit_test.hpp>
