/*
 * Judges output paths before a run opens them, by logging a found clash or by probing permissions
 * and reporting an errno value.
 */
#include "converters/engine/OutputPaths.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "log/Log.h"
#include "platform/FileIdentity.h"

bool refusesClash(const std::optional<platform::WritePlan::Clash>& clash) {
  if (!clash) return false;
  CORVANE_LOG(LOG_ERROR, platform::WritePlan::describe(*clash));
  return true;
}

bool couldCreateFile(const std::string& path, int& reason) {
  // Covers all three refusals below, so an empty path also reports EISDIR.
  reason = EISDIR;
  if (path.empty() || path.back() == '/' || platform::isFolder(path)) return false;
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  reason = error.value();
  if (error) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "out.net" has no parent part and lands in the current directory.
  if (folder.empty()) folder = ".";
  if (!exists && !platform::isFolder(folder)) {
    reason = std::filesystem::exists(folder, error) ? ENOTDIR : ENOENT;
    return false;
  }
  // A new file needs both write and search permission on its folder.
  const bool creatable = exists ? ::access(path.c_str(), W_OK) == 0 : ::access(folder.c_str(), W_OK | X_OK) == 0;
  reason = creatable ? 0 : errno;
  return creatable;
}
