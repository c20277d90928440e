// The converter functions: a word-tag file to a node table, a pair or
// pair-tag file to a link table, a Pajek network to a node and/or a link
// table. Each reads its input whole as UTF-8 (any recognised encoding), then
// writes its tables with a UTF-8 byte-order mark and CR LF line ends. They
// report through the log and their result and never pass an input or output
// error on.
#ifndef CORVANE_CONVERTERS_ENGINE_NETWORKCONVERTERS_H
#define CORVANE_CONVERTERS_ENGINE_NETWORKCONVERTERS_H

#include <string>

#include "platform/WritePlan.h"

// True once the table is written and closed without a stream error; false
// after a logged error (input unreadable, output that would overwrite the
// input or a file of `runFiles`, output that cannot be created or written).
// No output is opened before the input has been read, so a failed read
// leaves an existing output as it was.
//
// `runFiles` holds what the caller's run reads or keeps open besides the
// input (a bridge's option and log exchange files): no table may land on one
// of them either.
bool wtgToCsv(std::string inputPath, std::string outputPath,
              const platform::WritePlan& runFiles = platform::WritePlan());
bool ptgToCsv(std::string inputPath, std::string outputPath,
              const platform::WritePlan& runFiles = platform::WritePlan());

// An empty path means that table is not wanted; at least one must be given
// ("No output file was specified." otherwise, after the input was read). The
// two tables may not be one file either.
bool netToCsv(std::string inputPath, std::string nodesPath, std::string linksPath,
              const platform::WritePlan& runFiles = platform::WritePlan());

#endif
