#include "platform/RunFiles.h"

#include <mutex>

namespace platform {

namespace {

// One run at a time per process; the lock is for the threads of that run.
struct Registry {
  std::mutex lock;
  std::vector<std::string> paths;
  bool complete = false;
};

Registry& registry() {
  // Never destroyed: a log may still be flushed while statics go.
  static Registry* const files = new Registry();
  return *files;
}

}  // namespace

void RunFiles::begin() {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  files.paths.clear();
  files.complete = false;
}

void RunFiles::name(const std::vector<std::string>& paths) {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  for (const std::string& path : paths) {
    if (!path.empty()) files.paths.push_back(path);
  }
  files.complete = true;
}

bool RunFiles::completed() {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  return files.complete;
}

std::string RunFiles::firstOf(const PathIdentity& log, std::size_t& index) {
  std::vector<std::string> added;
  {
    Registry& files = registry();
    const std::lock_guard<std::mutex> guard(files.lock);
    if (index > files.paths.size()) index = 0;
    added.assign(files.paths.begin() + static_cast<std::ptrdiff_t>(index), files.paths.end());
    index = files.paths.size();
  }
  for (const std::string& path : added) {
    if (sameTarget(identityOf(path), log)) return path;
  }
  return std::string();
}

}  // namespace platform
