#include "platform/ScratchFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/PendingFiles.h"

namespace platform {

namespace {

// A file with a name for a moment, where the file system has no unnamed
// ones: listed before it exists, unlinked as soon as it is open.
int namedThenUnlinked(const std::string& folder) {
  std::string path = folder + "/corvane-runs-XXXXXX";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int ticket = PendingFiles::add(path);
  if (ticket < 0) {
    errno = ENOMEM;
    return -1;
  }
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  const int saved = errno;
  if (made >= 0) ::unlink(name.data());
  PendingFiles::forget(ticket);
  errno = saved;
  return made;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& folder) {
  descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    descriptor = namedThenUnlinked(folder);
  }
  if (descriptor < 0) lastError = errno;
}

ScratchFile::~ScratchFile() {
  if (descriptor >= 0) ::close(descriptor);
}

bool ScratchFile::append(const void* data, std::size_t size) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = ::pwrite(descriptor, from, size, static_cast<off_t>(written));
    if (done < 0) {
      if (errno == EINTR) continue;
      lastError = errno;
      return false;
    }
    if (done == 0) {
      lastError = ENOSPC;
      return false;
    }
    from += done;
    size -= static_cast<std::size_t>(done);
    written += static_cast<std::uint64_t>(done);
  }
  return true;
}

long long ScratchFile::readAt(std::uint64_t offset, void* data, std::size_t size) {
  for (;;) {
    const ssize_t done = ::pread(descriptor, data, size, static_cast<off_t>(offset));
    if (done >= 0) return done;
    if (errno != EINTR) {
      lastError = errno;
      return -1;
    }
  }
}

}  // namespace platform
