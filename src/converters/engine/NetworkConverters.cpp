#include "converters/engine/NetworkConverters.h"

#include <memory>
#include <sstream>

#include "converters/engine/OutputPaths.h"
#include "converters/tables/NetworkTables.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "platform/TextOutputFile.h"
#include "streamfilters/ErrorPrinters.h"
#include "text/Utf8Stream.h"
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
                    TablePass pass) {
  CORVANE_LOG(LOG_CONFIG, "Input " << inputKind << " file: " << inputPath);
  CORVANE_LOG(LOG_CONFIG, "Output CSV file: " << outputPath);
  try {
    std::stringstream text;
    toUtf8Stream(inputPath, text);
    if (refusesInputAsOutput(outputPath, inputPath)) return false;
    std::unique_ptr<platform::TextOutputFile> table = createTable(outputPath, "output");
    pass(text, *table);
    closeTable(*table, outputPath, "output");
    return true;
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
    return false;
  }
}

}  // namespace

bool wtgToCsv(std::string inputPath, std::string outputPath) {
  return convertToTable("WTG", inputPath, outputPath, &writeWordTagTable);
}

bool ptgToCsv(std::string inputPath, std::string outputPath) {
  return convertToTable("PTG", inputPath, outputPath, &writeThreeColumnTable);
}

bool netToCsv(std::string inputPath, std::string nodesPath, std::string linksPath) {
  CORVANE_LOG(LOG_CONFIG, "Input file: " << inputPath);
  CORVANE_LOG(LOG_CONFIG, "Output file for nodes: " << nodesPath);
  CORVANE_LOG(LOG_CONFIG, "Output file for links: " << linksPath);
  try {
    std::stringstream text;
    toUtf8Stream(inputPath, text);
    if (nodesPath.empty() && linksPath.empty()) {
      CORVANE_LOG(LOG_ERROR, "No output file was specified.");
      return false;
    }
    if (refusesInputAsOutput(nodesPath, inputPath) || refusesInputAsOutput(linksPath, inputPath)) return false;

    std::unique_ptr<platform::TextOutputFile> nodes;
    std::unique_ptr<platform::TextOutputFile> links;
    if (!nodesPath.empty()) nodes = createTable(nodesPath, "node");
    if (!linksPath.empty()) links = createTable(linksPath, "link");
    writePajekTables(text, nodes.get(), links.get());
    if (nodes) closeTable(*nodes, nodesPath, "node");
    if (links) closeTable(*links, linksPath, "link");
    return true;
  } catch (const io_error& e) {
    CORVANE_LOG(LOG_ERROR, e);
    return false;
  }
}
