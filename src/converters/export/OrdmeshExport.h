// OrdmeshExport's work: a Pajek network file as a node table "VTX_<name>.csv"
// and a link table "ARC_<name>.csv" beside it, without byte-order marks. It
// talks to the user through the console only and keeps no log.
#ifndef CORVANE_CONVERTERS_EXPORT_ORDMESHEXPORT_H
#define CORVANE_CONVERTERS_EXPORT_ORDMESHEXPORT_H

#include <ostream>
#include <string>

struct ExportTablePaths {
  std::string nodes;
  std::string links;
};

// The input's base name (cut at its last '.' unless that lies in a folder
// name) split into folder and file name, with "VTX_" or "ARC_" before the file
// name and ".csv" after it.
ExportTablePaths exportTablePaths(const std::string& inputPath);

// Reads the whole input, then writes both tables. Problems are written to
// `console` as "Error: ..." lines. Returns 0 when both tables were written, 1
// otherwise. No table is opened before the input was read, and none when the
// input holds a section or a vertex number the Pajek reader refuses or either
// table would overwrite the input file or the other table.
int exportPajekTables(const std::string& inputPath, std::ostream& console);

#endif
