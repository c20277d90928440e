// Patterns of the date markers: Perl syntax whose character classes are the
// ASCII ones of the classic locale, so that bytes of UTF-8 characters belong
// to no class whatever locale a host process has set.
#ifndef CORVANE_CHRONOCUT_MARKERS_ASCIIREGEX_H
#define CORVANE_CHRONOCUT_MARKERS_ASCIIREGEX_H

#include <boost/regex.hpp>

boost::regex makeAsciiRegex(const char* pattern);

#endif
