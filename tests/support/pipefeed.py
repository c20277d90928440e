"""Inputs that are pipes, as a shell user hands them to a program: a named
FIFO, /dev/fd/N of an anonymous pipe (what bash's <(...) gives the program)
and /dev/stdin fed from a pipe. Their bytes can be read once only, front to
back. Each feeder writes on a thread of its own while the program runs, so
inputs larger than a pipe's buffer (64 KiB) arrive in several reads, as they
do from a real writer.

    with pipefeed.Fifo("b.wrd", data) as first, pipefeed.FdPipe(data2) as second:
        code, out, err = pipefeed.run([program, "a.wrd", "b.wrd", second.path], pass_fds=[second.fd])
        check(first.taken(), "the program read the FIFO to its end")
"""

import os
import threading

from testkit import run_program


class _Feeder:
    """Writes `data` through the file that `open_writer` opens, on a thread of
    its own."""

    def _start(self, open_writer, data):
        self.written = False
        self.writer = threading.Thread(target=self._write_all, args=(open_writer, data), daemon=True)
        self.writer.start()

    def _write_all(self, open_writer, data):
        try:
            with open_writer() as out:
                out.write(data)
            self.written = True
        except BrokenPipeError:
            # The reader went away before the last byte: the program decides
            # what that means, and the test checks it.
            pass


class Fifo(_Feeder):
    """A named FIFO at `path` that gives `data` to the first reader that
    opens it; it is gone again after the `with`."""

    def __init__(self, path, data):
        self.path = path
        self.data = data

    def __enter__(self):
        os.mkfifo(self.path)
        self._start(lambda: open(self.path, "wb"), self.data)
        return self

    def taken(self, timeout=10):
        """Waits up to `timeout` seconds for the writer; True when every byte
        went in: a reader opened the FIFO and read all but what the pipe's
        buffer holds, without closing it early."""
        self.writer.join(timeout)
        return self.written

    def __exit__(self, *exc):
        # A program that never opened the FIFO leaves the writer waiting for
        # a reader: open and close one, so that it ends (with a broken pipe).
        while self.writer.is_alive():
            try:
                reader = os.open(self.path, os.O_RDONLY | os.O_NONBLOCK)
                os.close(reader)
            except OSError:
                pass
            self.writer.join(0.1)
        os.unlink(self.path)
        return False


class FdPipe(_Feeder):
    """An anonymous pipe whose read end the program inherits as `fd` and
    opens as `path` ("/dev/fd/N"), as with bash's <(...)."""

    def __init__(self, data):
        self.data = data

    def __enter__(self):
        self.fd, write_end = os.pipe()
        self.path = f"/dev/fd/{self.fd}"
        self._start(lambda: os.fdopen(write_end, "wb"), self.data)
        return self

    def __exit__(self, *exc):
        # Without this process's read end the writer gets a broken pipe once
        # the program has gone, whether or not it read everything.
        os.close(self.fd)
        self.writer.join(10)
        return False


def run(command, pass_fds=(), stdin=None, timeout=60):
    """(exit status, stdout, stderr) of `command` with the pipes' read ends
    `pass_fds` inherited and `stdin` (bytes) as its standard input, which is
    then a pipe. Fails a check on a sanitizer's report."""
    return run_program(command, stdin=stdin, timeout=timeout, pass_fds=pass_fds)
