// VtxExport: a word-tag file as a node table.
#include "converters/cli/ConverterProgram.h"
#include "converters/engine/NetworkConverters.h"

int main(int argc, char** argv) {
  return runConverterProgram(argc, argv, 2, "Usage: VtxExport input.wtg output.csv",
                             [](char** arguments) { return wtgToCsv(arguments[0], arguments[1]); });
}
