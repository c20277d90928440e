// ArcExport: a pair or pair-tag file as a link table.
#include "converters/cli/ConverterProgram.h"
#include "converters/engine/NetworkConverters.h"

int main(int argc, char** argv) {
  return runConverterProgram(argc, argv, 2, "Usage: ArcExport input.pr output.csv",
                             [](char** arguments) { return ptgToCsv(arguments[0], arguments[1]); });
}
