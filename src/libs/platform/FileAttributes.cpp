#include "platform/FileAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstddef>

namespace platform {

namespace {

const char kAccessList[] = "system.posix_acl_access";

// The kernel's form of an access control list in its attribute: a 4-byte
// version, then entries of a 2-byte tag, 2-byte permissions and a 4-byte id,
// little-endian.
const std::size_t kHeaderSize = 4;
const std::size_t kEntrySize = 8;
const unsigned kGroupObject = 0x04;
const unsigned kMask = 0x10;

unsigned little16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

// Reads what `read(buffer, size)` gives (a list of names, a value) whose
// size may change between asking for it and reading it: asked again when it
// grew meanwhile.
template <class Read>
bool readWhole(std::string& bytes, Read read) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    const ssize_t got = read(size > 0 ? &bytes[0] : nullptr, bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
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
  const char* file = path.c_str();
  if (!readWhole(names, [file](char* buffer, std::size_t size) { return ::listxattr(file, buffer, size); })) {
    return found;
  }
  for (std::size_t start = 0; start < names.size();) {
    const std::string name(names.c_str() + start);
    start += name.size() + 1;
    std::string value;
    // An attribute this process may not read (a user attribute of a file
    // it may only write) cannot be kept.
    const bool read = readWhole(value, [file, &name](char* buffer, std::size_t size) {
      return ::getxattr(file, name.c_str(), buffer, size);
    });
    if (!name.empty() && read) found.attributes.emplace_back(name, value);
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
  // A list without a group entry is none the kernel wrote: no group rights.
  unsigned group = 0;
  unsigned mask = 07;
  for (std::size_t at = kHeaderSize; at + kEntrySize <= list->size(); at += kEntrySize) {
    const unsigned tag = little16(*list, at);
    if (tag == kGroupObject) group = little16(*list, at + 2) & 07u;
    if (tag == kMask) mask = little16(*list, at + 2) & 07u;
  }
  return (mode & ~070u) | ((group & mask) << 3);
}

bool FileAttributes::copyTo(int fd) const {
  int listError = 0;
  for (const auto& attribute : attributes) {
    const bool set = ::fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0) == 0;
    if (!set && attribute.first == kAccessList) listError = errno;
  }
  errno = listError;
  return listError == 0;
}

}  // namespace platform
