// Names the Boost.Test module; the macro must be defined before the header is included, and in one
// source file only.
#define BOOST_TEST_MODULE TextopsProbe
#include <boost/test/unit_test.hpp>
