#include "platform/ConsoleOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "platform/StandardDescriptors.h"

namespace platform {

namespace {

// Passes every write on to standard output's own buffer, unbuffered itself,
// and notes errno when one fails. A standard output that was closed at start
// (held by /dev/null since) takes nothing: each write fails as it would have
// on the closed descriptor.
class ReasonKeepingBuf : public std::streambuf {
 public:
  void watch(std::streambuf* target) {
    inner = target;
    firstFailure = 0;
    closed = standardOutputWasClosed();
  }
  int failure() const { return firstFailure; }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(ch) : ch;
    if (closed) return refuse();
    errno = 0;
    const int_type put = inner->sputc(traits_type::to_char_type(ch));
    if (traits_type::eq_int_type(put, traits_type::eof())) note();
    return put;
  }

  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (closed) return refuse();
    errno = 0;
    const std::streamsize written = inner->sputn(data, size);
    if (written != size) note();
    return written;
  }

  int sync() override {
    errno = 0;
    const int synced = inner->pubsync();
    if (synced != 0) note();
    return synced;
  }

 private:
  void note() {
    if (firstFailure == 0) firstFailure = errno;
  }

  int_type refuse() {
    errno = EBADF;
    note();
    return traits_type::eof();
  }

  std::streambuf* inner = nullptr;
  int firstFailure = 0;
  bool closed = false;
};

// Lives to the end of the process: std::cout may be flushed after main.
ReasonKeepingBuf& watcher() {
  static ReasonKeepingBuf* const buf = new ReasonKeepingBuf();
  return *buf;
}

bool watching() { return std::cout.rdbuf() == &watcher(); }

}  // namespace

void watchStandardOutput() {
  if (watching()) return;
  watcher().watch(std::cout.rdbuf());
  std::cout.rdbuf(&watcher());
}

bool flushStandardOutput(std::string& reason) {
  reason.clear();
  int failure = watching() ? watcher().failure() : 0;
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) != 0 && failure == 0) failure = errno;
  if (watching() && failure == 0) failure = watcher().failure();
  bool written = !std::cout.bad() && !std::cout.fail() && std::ferror(stdout) == 0 && failure == 0;

  // Without a descriptor to spare (or with standard output closed) there is
  // no close to try, which says nothing of the writes.
  const int duplicate = ::dup(STDOUT_FILENO);
  if (duplicate >= 0 && ::close(duplicate) != 0 && errno != EINTR) {
    if (failure == 0) failure = errno;
    written = false;
  }
  if (!written && failure != 0) reason = std::strerror(failure);
  return written;
}

}  // namespace platform
