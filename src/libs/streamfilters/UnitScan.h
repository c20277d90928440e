// How the filters that judge their input by UTF-8 unit (a lead byte and the
// continuation bytes after it) walk it: block by block, each pass over the
// complete units read so far, the last unit of a block waiting for the next
// block, where its continuation bytes may be.
#ifndef CORVANE_STREAMFILTERS_UNITSCAN_H
#define CORVANE_STREAMFILTERS_UNITSCAN_H

#include <cstddef>

#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/Utf8Unit.h"

namespace corvane {

// Calls scan(begin, limit, end) with the unconsumed bytes [begin, end) of
// every block, limit being where their complete units end; scan returns
// where it stopped, at most end, and reading goes on from there.
template <class Scan>
void forEachUnitBlock(ByteSource& source, Scan&& scan) {
  while (source.readMore() || source.begin() != source.end()) {
    source.consume(scan(source.unitBegin(), source.completeUnitsEnd(), source.unitEnd()));
  }
}

// Copies the runs of bytes that `plain` marks to the sink as they are and
// hands every other unit to onUnit(unit, unitEnd, end), which writes what
// the unit stands for and returns where reading goes on: unitEnd, or further
// when it takes what follows the unit too.
template <class PlainTable, class OnUnit>
void scanUnits(ByteSource& source, ByteSink& sink, const PlainTable& plain, OnUnit&& onUnit) {
  forEachUnitBlock(source, [&](const unsigned char* p, const unsigned char* limit, const unsigned char* end) {
    while (p < limit) {
      const unsigned char* run = plainRunEnd(p, limit, end, plain);
      if (run > p) {
        sink.write(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run - p));
        p = run;
        if (p >= limit) break;
      }
      p = onUnit(p, utf8UnitEnd(p, end), end);
    }
    return p;
  });
}

}  // namespace corvane

#endif
