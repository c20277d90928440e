// Lines collected in a string and written to a stream in large blocks: the
// writers of large tables and networks build their lines without a stream
// call per field and make a few big writes instead of one per line.
#ifndef CORVANE_UTILS_LINEBLOCKS_H
#define CORVANE_UTILS_LINEBLOCKS_H

#include <ostream>
#include <string>

namespace corvane {

// Writes the collected lines and empties the string once they fill a block.
void flushIfLarge(std::ostream& out, std::string& lines);

// Writes whatever is collected and empties the string.
void flushLines(std::ostream& out, std::string& lines);

}  // namespace corvane

#endif
