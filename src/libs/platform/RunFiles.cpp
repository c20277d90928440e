#include "platform/RunFiles.h"

#include <sys/stat.h>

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

bool fileIdOf(const std::string& path, FileId& id) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
  id.device = static_cast<unsigned long long>(info.st_dev);
  id.inode = static_cast<unsigned long long>(info.st_ino);
  return true;
}

void RunFiles::begin() {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  files.paths.clear();
  files.complete = false;
}

void RunFiles::add(const std::string& path) {
  if (path.empty()) return;
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  files.paths.push_back(path);
}

void RunFiles::complete() {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  files.complete = true;
}

bool RunFiles::completed() {
  Registry& files = registry();
  const std::lock_guard<std::mutex> guard(files.lock);
  return files.complete;
}

std::string RunFiles::firstOf(const FileId& id, std::size_t& index) {
  std::vector<std::string> added;
  {
    Registry& files = registry();
    const std::lock_guard<std::mutex> guard(files.lock);
    if (index > files.paths.size()) index = 0;
    added.assign(files.paths.begin() + static_cast<std::ptrdiff_t>(index), files.paths.end());
    index = files.paths.size();
  }
  // A file that does not exist yet is none that exists now.
  for (const std::string& path : added) {
    FileId found;
    if (fileIdOf(path, found) && found == id) return path;
  }
  return std::string();
}

}  // namespace platform
