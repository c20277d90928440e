#include "platform/FileAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

const char kAccessList[] = "system.posix_acl_access";

// The kernel's form of an access control list in its attribute: a 4-byte
// version, then entries of a 2-byte tag, 2-byte permissions and a 4-byte id,
// little-endian.
const std::size_t kHeaderSize = 4;
const std::size_t kEntrySize = 8;
const unsigned kGroupObject = 0x04;

unsigned little16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

// Reads a value whose size may change between two calls: the size is asked
// again when it grew.
bool readValue(const std::string& path, const char* name, std::string& value) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::getxattr(path.c_str(), name, size > 0 ? &value[0] : nullptr, value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

bool readNames(const std::string& path, std::string& names) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return false;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(path.c_str(), &names[0], names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace

FileAttributes FileAttributes::of(const std::string& path) {
  FileAttributes found;
  std::string names;
  if (!readNames(path, names)) return found;
  for (std::size_t start = 0; start < names.size();) {
    const std::string name(names.c_str() + start);
    start += name.size() + 1;
    std::string value;
    // An attribute this process may not read (a user attribute of a file
    // it may only write) cannot be kept.
    if (!name.empty() && readValue(path, name.c_str(), value)) found.attributes.emplace_back(name, value);
  }
  return found;
}

const std::string* FileAttributes::accessList() const {
  for (const auto& attribute : attributes) {
    if (attribute.first == kAccessList) return &attribute.second;
  }
  return nullptr;
}

unsigned FileAttributes::creationMode(unsigned mode) const {
  const std::string* list = accessList();
  if (list == nullptr) return mode;
  for (std::size_t at = kHeaderSize; at + kEntrySize <= list->size(); at += kEntrySize) {
    if (little16(*list, at) == kGroupObject) return (mode & ~070u) | ((little16(*list, at + 2) & 07u) << 3);
  }
  // A list without a group entry is none the kernel wrote: no group rights.
  return mode & ~070u;
}

bool FileAttributes::copyTo(int fd) const {
  bool listCopied = true;
  for (const auto& attribute : attributes) {
    const bool set = ::fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0) == 0;
    if (!set && attribute.first == kAccessList) listCopied = false;
  }
  return listCopied;
}

}  // namespace platform
