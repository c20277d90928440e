// The main function VtxExport and ArcExport share: two arguments, an input
// network file and an output table, one converter between them.
#ifndef CORVANE_CONVERTERS_CLI_TABLEPROGRAM_H
#define CORVANE_CONVERTERS_CLI_TABLEPROGRAM_H

#include <string>

typedef bool (*TableConverter)(std::string inputPath, std::string outputPath);

// Prints `usage` and returns 1 unless there are exactly two arguments;
// otherwise converts with the console and the system log installed and
// returns 0 when the table was written, 1 when the conversion failed.
int runTableProgram(int argc, char** argv, const char* usage, TableConverter convert);

#endif
