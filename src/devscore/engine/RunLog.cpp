#include "devscore/engine/RunLog.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "exceptions/Assert.h"
#include "exceptions/IoErrors.h"
#include "log/Log.h"
#include "log/StreamLogHandler.h"
#include "platform/RunFiles.h"

void addRunLog(const std::vector<std::string>& inputs, const std::string& output,
               const std::vector<platform::WritePlan::File>& otherFiles) {
  CORVANE_ASSERT(!inputs.empty());
  const std::string path = inputs.front() + ".log";

  platform::WritePlan plan;
  for (const std::string& input : inputs) plan.addInput(input);
  for (const platform::WritePlan::File& file : otherFiles) plan.addInput(file.path, file.role);
  // The log is created first: a table on the same file would overwrite it.
  plan.addOutput(path, "run log");
  plan.addOutput(output);
  platform::RunFiles::name(plan.runFiles());
  if (const std::optional<platform::WritePlan::Clash> clash = plan.findClash()) {
    BOOST_THROW_EXCEPTION(io_error(platform::WritePlan::describe(*clash)));
  }

  std::unique_ptr<StreamLogHandler> handler;
  try {
    handler = std::make_unique<StreamLogHandler>(path);
  } catch (const std::invalid_argument& e) {
    // The handler's own text, as an error of the run's files like the clash
    // above, so that each front end reports both the same way.
    BOOST_THROW_EXCEPTION(io_error(e.what()));
  }
  Log::getInstance().addHandler(handler.get());
  handler.release();
}
