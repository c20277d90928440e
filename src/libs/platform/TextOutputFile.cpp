#include "platform/TextOutputFile.h"

#include "platform/CrlfLines.h"
#include "platform/FileIdentity.h"

namespace platform {

namespace {

const std::size_t kBufferSize = 1 << 16;

}  // namespace

CrlfFileBuf::CrlfFileBuf() : buffer_(kBufferSize) {}

CrlfFileBuf::~CrlfFileBuf() { close(); }

bool CrlfFileBuf::open(const std::string& path, std::ios::openmode mode) {
  if (file_.is_open() || isFolder(path)) return false;
  if (!file_.open(path, mode | std::ios::out | std::ios::binary)) return false;
  if (mode & std::ios::app) file_.pubseekoff(0, std::ios::end, std::ios::out);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

bool CrlfFileBuf::close() {
  if (!file_.is_open()) return true;
  const bool drained = drain();
  const bool closed = file_.close() != nullptr;
  setp(nullptr, nullptr);
  return drained && closed;
}

// Moves the put area to the file, writing CR LF for each LF.
bool CrlfFileBuf::drain() {
  const bool ok = writeCrlf(pbase(), pptr(), [this](const char* data, std::size_t size) {
    const std::streamsize length = static_cast<std::streamsize>(size);
    return file_.sputn(data, length) == length;
  });
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

CrlfFileBuf::int_type CrlfFileBuf::overflow(int_type ch) {
  if (!file_.is_open() || !drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int CrlfFileBuf::sync() {
  if (!file_.is_open()) return -1;
  return drain() && file_.pubsync() == 0 ? 0 : -1;
}

CrlfFileBuf::pos_type CrlfFileBuf::seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) {
  if (!file_.is_open() || !drain()) return pos_type(off_type(-1));
  return file_.pubseekoff(off, dir, which);
}

CrlfFileBuf::pos_type CrlfFileBuf::seekpos(pos_type pos, std::ios::openmode which) {
  if (!file_.is_open() || !drain()) return pos_type(off_type(-1));
  return file_.pubseekpos(pos, which);
}

TextOutputFile::TextOutputFile() : std::ostream(nullptr) { init(&buf_); }

TextOutputFile::TextOutputFile(const std::string& path, std::ios::openmode mode) : std::ostream(nullptr) {
  init(&buf_);
  open(path, mode);
}

void TextOutputFile::open(const std::string& path, std::ios::openmode mode) {
  if (buf_.open(path, mode)) {
    clear();
  } else {
    setstate(std::ios::failbit);
  }
}

void TextOutputFile::close() {
  if (!buf_.close()) setstate(std::ios::failbit);
}

}  // namespace platform
