#include "platform/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// As many links as the kernel follows in one lookup before it gives up on a
// loop.
const int kMaxLinkHops = 40;

bool isLink(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Walks the path a component at a time, as the kernel does, so that a ".."
// after a link leaves the folder the link led to. Unlike realpath it goes on
// past a part that does not exist, and follows a final link whose target is
// still missing: a write through that link creates the target. Every link
// on the way is handed to `onLink`, with whether it is the path's last part
// (nothing of the path follows it).
template <class OnLink>
fs::path walkPath(const std::string& path, OnLink onLink) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return fs::path(path).lexically_normal();

  std::deque<fs::path> rest(absolute.begin(), absolute.end());
  fs::path resolved = absolute.root_path();
  if (!rest.empty() && rest.front() == absolute.root_path()) rest.pop_front();
  int hops = 0;
  while (!rest.empty()) {
    const fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    const fs::path candidate = resolved / part;
    if (hops < kMaxLinkHops && isLink(candidate)) {
      const fs::path target = fs::read_symlink(candidate, error);
      if (!error) {
        ++hops;
        onLink(candidate, rest.empty());
        if (target.is_absolute()) resolved = target.root_path();
        std::deque<fs::path> parts(target.begin(), target.end());
        if (target.is_absolute() && !parts.empty()) parts.pop_front();
        rest.insert(rest.begin(), parts.begin(), parts.end());
        continue;
      }
    }
    resolved = candidate;
  }
  return resolved.lexically_normal();
}

// A descriptor's name: /proc/<process>/fd/<n>, or the same below one of the
// process's threads (/proc/<process>/task/<thread>/fd/<n>). /dev/fd and
// /dev/stdout lead there through links.
bool isDescriptorLink(const fs::path& link) {
  const fs::path normal = link.lexically_normal();
  auto part = normal.begin();
  if (part == normal.end() || *part != "/" || ++part == normal.end() || *part != "proc") return false;
  return normal.parent_path().filename() == "fd";
}

}  // namespace

bool isFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  return fs::is_directory(path, error);
}

bool isPipe(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool mayRead(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

std::string resolvedPath(const std::string& path) {
  return walkPath(path, [](const fs::path&, bool) {}).string();
}

std::string resolvedPath(const std::string& path, bool& namesDescriptor) {
  namesDescriptor = false;
  // Only the path's last part counts: a file inside a folder reached through
  // a descriptor (/dev/fd/3/m.txt) is a file like any other.
  return walkPath(path, [&namesDescriptor](const fs::path& link, bool last) {
    if (last && isDescriptorLink(link)) namesDescriptor = true;
  }).string();
}

bool namesDescriptor(const std::string& path) {
  bool descriptor = false;
  if (!path.empty()) resolvedPath(path, descriptor);
  return descriptor;
}

PathIdentity identityOf(const std::string& path) {
  PathIdentity identity;
  identity.resolved = resolvedPath(path);
  struct stat info;
  if (!path.empty() && ::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
  }
  return identity;
}

bool sameTarget(const PathIdentity& first, const PathIdentity& second) {
  if (first.resolved == second.resolved) return true;
  return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
}

bool sameTarget(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  return first == second || sameTarget(identityOf(first), identityOf(second));
}

}  // namespace platform
