#include "converters/engine/OutputPaths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "log/Log.h"
#include "platform/FileIdentity.h"

bool refusesClash(const std::optional<platform::WritePlan::Clash>& clash) {
  if (!clash) return false;
  CORVANE_LOG(LOG_ERROR, platform::WritePlan::describe(*clash));
  return true;
}

bool couldCreateFile(const std::string& path) {
  if (path.empty() || platform::isFolder(path)) return false;
  std::error_code error;
  if (std::filesystem::exists(path, error)) return ::access(path.c_str(), W_OK) == 0;
  if (error) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  return platform::isFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}
