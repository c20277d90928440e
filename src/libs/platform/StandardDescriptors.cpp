#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {

namespace {

bool outputClosed = false;

bool isClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// The lowest free number is the one closed: every lower one is open by now.
void hold(int descriptor) {
  int held = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (held < 0) held = ::open("/", O_PATH | O_DIRECTORY);
  if (held >= 0 && held != descriptor) {
    ::dup2(held, descriptor);
    ::close(held);
  }
}

}  // namespace

void holdClosedStandardDescriptors() {
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!isClosed(descriptor)) continue;
    if (descriptor == STDOUT_FILENO) outputClosed = true;
    hold(descriptor);
  }
}

bool standardOutputWasClosed() { return outputClosed; }

}  // namespace platform
