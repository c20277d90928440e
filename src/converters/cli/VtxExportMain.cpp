// VtxExport: a word-tag file as a node table.
#include "converters/cli/TableProgram.h"
#include "converters/engine/NetworkConverters.h"

int main(int argc, char** argv) {
  return runTableProgram(argc, argv, "Usage: VtxExport input.wtg output.csv", &wtgToCsv);
}
