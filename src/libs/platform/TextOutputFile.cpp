#include "platform/TextOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/CrlfLines.h"
#include "platform/FileIdentity.h"

namespace platform {

namespace {

const std::size_t kBufferSize = 1 << 16;

}  // namespace

CrlfFileBuf::CrlfFileBuf() : fd_(-1), appending_(false), failed_(false), error_(0), buffer_(kBufferSize) {}

CrlfFileBuf::~CrlfFileBuf() {
  if (replacement_.replaces()) {
    abandon();
  } else {
    close();
  }
}

bool CrlfFileBuf::open(const std::string& path, std::ios::openmode mode, Placement placement) {
  if (fd_ >= 0) return false;
  error_ = 0;
  appending_ = (mode & std::ios::app) != 0;
  // An output's bytes wait in pending_ between two writes: at most a full
  // put area, doubled by its line ends, on top of less than one. Room for
  // that is taken now, so that memory running out shows here, as memory,
  // and never halfway through the file as a failed write.
  if (!appending_) pending_.reserve(3 * kBufferSize);
  // An output's replacement refuses a folder itself, and tells its set.
  if ((appending_ || placement == Placement::kInPlace) && isFolder(path)) {
    error_ = EISDIR;
    return false;
  }
  if (appending_) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    // The put position tells where the next line lands.
    if (fd_ >= 0) ::lseek(fd_, 0, SEEK_END);
  } else if (placement == Placement::kInPlace) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } else {
    fd_ = replacement_.open(path);
  }
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  failed_ = false;
  pending_.clear();
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

bool CrlfFileBuf::close() {
  if (fd_ < 0) return true;
  drain();
  bool complete = writePending();
  // A temporary reaches the disk before it takes the output's name, so that
  // a power cut cannot leave that name on a file whose bytes never arrived.
  if (complete && !replacement_.flush(fd_)) {
    noteError(errno);
    complete = false;
  }
  complete = closeDescriptor() && complete && !failed_;
  if (complete) {
    complete = replacement_.complete();
    if (!complete) noteError(errno);
  } else {
    replacement_.abandon();
  }
  failed_ = false;
  return complete;
}

void CrlfFileBuf::abandon() {
  if (fd_ >= 0) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pending_.clear();
    closeDescriptor();
  }
  replacement_.abandon();
  failed_ = false;
}

bool CrlfFileBuf::closeDescriptor() {
  const bool closed = ::close(fd_) == 0;
  if (!closed) noteError(errno);
  fd_ = -1;
  setp(nullptr, nullptr);
  return closed;
}

void CrlfFileBuf::drain() {
  writeCrlf(pbase(), pptr(), [this](const char* data, std::size_t size) {
    pending_.append(data, size);
    return true;
  });
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// A write that fails loses the rest: the file can no longer be complete.
bool CrlfFileBuf::writePending() {
  const char* data = pending_.data();
  std::size_t left = pending_.size();
  while (left > 0 && !failed_) {
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno != EINTR) {
        noteError(errno);
        failed_ = true;
      }
      continue;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  pending_.clear();
  return !failed_;
}

void CrlfFileBuf::noteError(int error) {
  if (error_ == 0) error_ = error;
}

// Appending, the bytes wait for the next flush, which writes them at once.
CrlfFileBuf::int_type CrlfFileBuf::overflow(int_type ch) {
  if (fd_ < 0 || failed_) return traits_type::eof();
  drain();
  if (!appending_ && pending_.size() >= kBufferSize && !writePending()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int CrlfFileBuf::sync() {
  if (fd_ < 0) return -1;
  drain();
  return writePending() ? 0 : -1;
}

CrlfFileBuf::pos_type CrlfFileBuf::seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) {
  const pos_type failed(off_type(-1));
  if (fd_ < 0 || (which & std::ios::out) == 0 || sync() != 0) return failed;
  const int whence = dir == std::ios::beg ? SEEK_SET : (dir == std::ios::cur ? SEEK_CUR : SEEK_END);
  const off_t position = ::lseek(fd_, static_cast<off_t>(off), whence);
  return position < 0 ? failed : pos_type(static_cast<off_type>(position));
}

CrlfFileBuf::pos_type CrlfFileBuf::seekpos(pos_type pos, std::ios::openmode which) {
  return seekoff(off_type(pos), std::ios::beg, which);
}

TextOutputFile::TextOutputFile() : std::ostream(nullptr) { init(&buf_); }

TextOutputFile::TextOutputFile(const std::string& path, std::ios::openmode mode, Placement placement)
    : std::ostream(nullptr) {
  init(&buf_);
  open(path, mode, placement);
}

void TextOutputFile::open(const std::string& path, std::ios::openmode mode, Placement placement) {
  if (buf_.open(path, mode, placement)) {
    clear();
  } else {
    setstate(std::ios::failbit);
  }
}

void TextOutputFile::close() {
  if (fail()) {
    buf_.abandon();
    return;
  }
  if (!buf_.close()) setstate(std::ios::failbit);
}

}  // namespace platform
