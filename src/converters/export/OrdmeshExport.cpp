#include "converters/export/OrdmeshExport.h"

#include <fstream>
#include <ios>
#include <new>
#include <optional>
#include <sstream>

#include "converters/tables/NetworkTables.h"
#include "exceptions/IoErrors.h"
#include "platform/FailureReason.h"
#include "platform/FileIdentity.h"
#include "platform/ReplacementSet.h"
#include "platform/TextOutputFile.h"
#include "platform/WritePlan.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Both tables of the network file, in memory; false when the file cannot be
// opened (a folder never opens). Throws parsing_error for a section the
// reader does not take; a read that fails, memory that runs out for the
// tables among them, throws too (std::ios_base::failure, std::bad_alloc):
// half a network is no table to write.
bool readTables(const std::string& path, std::ostringstream& nodes, std::ostringstream& links) {
  if (platform::isFolder(path)) return false;
  std::ifstream network;
  openToRead(network, path, std::ios::in | std::ios::binary);
  if (!network.is_open()) return false;
  throwWhenBad(network);
  throwWhenBad(nodes);
  throwWhenBad(links);
  writePajekTables(network, &nodes, &links);
  return true;
}

void reportUnwritten(const std::string& path, int reason, std::ostream& console) {
  console << platform::withReason("Error: Cannot write file '" + path + "'", reason) << std::endl;
}

bool writeTable(const std::string& path, const std::string& table, std::ostream& console) {
  platform::TextOutputFile out(path);
  if (out.good()) {
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    out.close();
  }
  if (out.good()) return true;
  reportUnwritten(path, out.error(), console);
  return false;
}

// Both tables are checked against the input and against each other before
// either is written: a link may make two of the three names one file.
bool refusesTablePaths(const std::string& inputPath, const ExportTablePaths& tables, std::ostream& console) {
  platform::WritePlan plan;
  plan.addInput(inputPath, "input file");
  plan.addOutput(tables.nodes, "output file");
  plan.addOutput(tables.links, "output file");
  const std::optional<platform::WritePlan::Clash> clash = plan.findClash();
  if (!clash) return false;
  console << "Error: Output file '" << clash->output.path << "' would overwrite the " << clash->other.role << " '"
          << clash->other.path << "'" << std::endl;
  return true;
}

}  // namespace

ExportTablePaths exportTablePaths(const std::string& inputPath) {
  const std::string base = dropExtention(inputPath);
  std::string::size_type nameStart = base.size();
  while (nameStart > 0 && !isSeparator(base[nameStart - 1])) --nameStart;
  const std::string folder = base.substr(0, nameStart);
  const std::string name = base.substr(nameStart);
  return ExportTablePaths{folder + "VTX_" + name + ".csv", folder + "ARC_" + name + ".csv"};
}

int exportPajekTables(const std::string& inputPath, std::ostream& console) {
  std::ostringstream nodes;
  std::ostringstream links;
  try {
    if (!readTables(inputPath, nodes, links)) {
      console << "Error: Cannot open file '" << inputPath << "'" << std::endl;
      return 1;
    }
  } catch (const parsing_error& refused) {
    // Tables of part of the network would pass for the whole: none is
    // written.
    console << "Error: Cannot read file '" << inputPath << "': " << refused.what() << std::endl;
    return 1;
  } catch (const std::bad_alloc&) {
    console << "Error: Out of memory while reading file '" << inputPath << "'" << std::endl;
    return 1;
  } catch (const std::ios_base::failure&) {
    console << "Error: Cannot read file '" << inputPath << "'" << std::endl;
    return 1;
  }

  const ExportTablePaths paths = exportTablePaths(inputPath);
  if (refusesTablePaths(inputPath, paths, console)) return 1;
  // Both tables take their places together, or neither does.
  platform::ReplacementSet tables;
  const bool nodesWritten = writeTable(paths.nodes, nodes.str(), console);
  const bool linksWritten = writeTable(paths.links, links.str(), console);
  if (!nodesWritten || !linksWritten) return 1;
  try {
    if (putOutputsInPlace(tables, [&console](const std::string& line) { console << line << std::endl; })) return 0;
  } catch (const file_write_error& e) {
    console << "Error: " << e.what() << std::endl;
  }
  return 1;
}
