// ArcExport: a pair or pair-tag file as a link table.
#include "converters/cli/TableProgram.h"
#include "converters/engine/NetworkConverters.h"

int main(int argc, char** argv) {
  return runTableProgram(argc, argv, "Usage: ArcExport input.pr output.csv", &ptgToCsv);
}
