#include "converters/engine/NetworkConverters.h"

#include <memory>

#include "converters/engine/OutputPaths.h"
#include "converters/tables/NetworkTables.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/ReplacementSet.h"
#include "platform/RunFiles.h"
#include "platform/TextOutputFile.h"
#include "text/EngineErrors.h"
#include "text/StringStreams.h"
#include "text/Utf8Stream.h"
#include "utils/OutputChecks.h"
#include "utils/StreamFunc.h"

namespace {

// A table file: created (or emptied) and started with the byte-order mark.
std::unique_ptr<platform::TextOutputFile> createTable(const std::string& path, const std::string& description) {
  std::unique_ptr<platform::TextOutputFile> table(new platform::TextOutputFile(path));
  checkOpenedFile(*table, path, description);
  writeBOM(*table);
  return table;
}

// Closing writes what is still buffered, so a full disk shows only here.
void closeTable(platform::TextOutputFile& table, const std::string& path, const std::string& description) {
  table.close();
  checkWrittenFile(table, path, description);
}

typedef void (*TablePass)(std::istream&, std::ostream&);

bool convertToTable(const char* inputKind, const std::string& inputPath, const std::string& outputPath,
                    const platform::WritePlan& runFiles, TablePass pass) {
  CORVANE_LOG(LOG_CONFIG, "Input " << inputKind << " file: " << inputPath);
  CORVANE_LOG(LOG_CONFIG, "Output CSV file: " << outputPath);
  try {
    std::string converted = readUtf8Text(inputPath, "");
    corvane::SpentStringInput text(converted);
    platform::WritePlan plan = runFiles;
    plan.addInput(inputPath);
    platform::RunFiles::name(plan.runFiles({outputPath}));
    if (refusesClash(plan.clashOf(outputPath))) return false;
    std::unique_ptr<platform::TextOutputFile> table = createTable(outputPath, "output");
    pass(text, *table);
    closeTable(*table, outputPath, "output");
    return true;
  } catch (...) {
    // An input or output error ends only this conversion; anything else is
    // the caller's to handle.
    if (!logExpectedError(inputPath)) throw;
    return false;
  }
}

}  // namespace

bool wtgToCsv(std::string inputPath, std::string outputPath, const platform::WritePlan& runFiles) {
  return convertToTable("WTG", inputPath, outputPath, runFiles, &writeWordTagTable);
}

bool ptgToCsv(std::string inputPath, std::string outputPath, const platform::WritePlan& runFiles) {
  return convertToTable("PTG", inputPath, outputPath, runFiles, &writeThreeColumnTable);
}

bool netToCsv(std::string inputPath, std::string nodesPath, std::string linksPath,
              const platform::WritePlan& runFiles) {
  CORVANE_LOG(LOG_CONFIG, "Input file: " << inputPath);
  CORVANE_LOG(LOG_CONFIG, "Output file for nodes: " << nodesPath);
  CORVANE_LOG(LOG_CONFIG, "Output file for links: " << linksPath);
  try {
    std::string converted = readUtf8Text(inputPath, "");
    corvane::SpentStringInput text(converted);
    if (nodesPath.empty() && linksPath.empty()) {
      CORVANE_LOG(LOG_ERROR, "No output file was specified.");
      return false;
    }
    platform::WritePlan plan = runFiles;
    plan.addInput(inputPath);
    platform::RunFiles::name(plan.runFiles({nodesPath, linksPath}));
    if (refusesClash(plan.clashOf(nodesPath))) return false;
    plan.addOutput(nodesPath);
    if (refusesClash(plan.clashOf(linksPath))) return false;

    // A section the reader refuses shows only once part of the tables is
    // written: the unfinished tables are then dropped, and the earlier ones
    // stay as they were. Both tables take their places together.
    platform::ReplacementSet tables;
    std::unique_ptr<platform::TextOutputFile> nodes;
    std::unique_ptr<platform::TextOutputFile> links;
    if (!nodesPath.empty()) nodes = createTable(nodesPath, "node");
    if (!linksPath.empty()) links = createTable(linksPath, "link");
    try {
      writePajekTables(text, nodes.get(), links.get());
    } catch (parsing_error& refused) {
      refused << err_filename(inputPath);
      throw;
    }
    if (nodes) closeTable(*nodes, nodesPath, "node");
    if (links) closeTable(*links, linksPath, "link");
    return putOutputsInPlace(tables, [](const std::string& line) { Log::getInstance().warning(line); });
  } catch (...) {
    // An input or output error ends only this conversion; anything else is
    // the caller's to handle.
    if (!logExpectedError(inputPath)) throw;
    return false;
  }
}
