"""The bridge tests' side of a Java test host: the options every bridge test
takes, a run of a host class on the bridge library in a folder (a real JVM
with the JNI checks on), and what the host leaves there: its harness.txt
lines and the library's log exchange file.

The bridge tests import this module with tests/support on sys.path."""

import argparse
import os
import signal
import subprocess

import jvmrun
from testkit import check, check_problems, read_bytes, write_bytes


def parse_bridge_arguments(*paths):
    """--java, --classes, --preload and one required option per name in
    `paths` (--library, the console programs the test compares with)."""
    parser = argparse.ArgumentParser()
    for name in ("java", "classes") + paths:
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--preload", default="")
    return parser.parse_args()


def check_one_export(library, entry_point):
    check_problems(jvmrun.export_problems(library, entry_point))


def prepare_folder(folder, files, option_file, options):
    """Makes the folder of one case with `files` ((name, bytes or text) pairs)
    and, unless `options` is None, the option exchange file `option_file`
    holding `options` (bytes or text); returns the folder."""
    os.makedirs(folder)
    for name, data in files:
        write_bytes(os.path.join(folder, name), data)
    if options is not None:
        write_bytes(os.path.join(folder, option_file), options)
    return folder


def harness_lines(folder):
    """The lines the host wrote to harness.txt in `folder`; none without the file."""
    path = os.path.join(folder, "harness.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def exchange_lines(folder, log_file):
    """The lines of the log exchange file, which ends every line in CR LF."""
    data = read_bytes(os.path.join(folder, log_file))
    check(b"\n" not in data.replace(b"\r\n", b""), f"{folder}: log exchange file has bare LF line ends")
    return data.decode("utf-8").split("\r\n")[:-1]


def results(lines):
    """What each call of the library returned, from the harness lines."""
    return [int(line.split()[1]) for line in lines if line.startswith("result ")]


def progress(lines):
    return [float(line.split()[1]) for line in lines if line.startswith("progress ")]


def callbacks(lines):
    """The numbers of every "callbacks" line of the harness, one tuple a line."""
    return [tuple(int(word) for word in line.split()[1:]) for line in lines if line.startswith("callbacks ")]


def questions(lines):
    """How often the library asked whether to stop; None when the host did not say."""
    found = [int(line.split()[1]) for line in lines if line.startswith("questions ")]
    return found[0] if found else None


class Bridge:
    """Runs the test hosts of one bridge library; `args` holds java, classes,
    library and preload (the sanitizer runtimes, when the library has them)."""

    def __init__(self, args):
        self.args = args

    def run_host(self, classpath, main_class, host_args, folder):
        """Runs `main_class` in `folder`; a JVM that fails or a JNI warning fails
        a check. Returns the harness lines and the finished JVM process."""
        done, problems = jvmrun.run_jvm(self.args.java, classpath, main_class, host_args, folder,
                                        preload=self.args.preload)
        check_problems(problems)
        return harness_lines(folder), done

    def host_command(self, harness, cancel_at, calls):
        """The classpath, main class and arguments of a host (see run)."""
        if harness == "host":
            return os.path.join(self.args.classes, "host"), "HostHarness", [self.args.library, cancel_at, calls]
        return os.path.join(self.args.classes, "plain"), "PlainHarness", [self.args.library]

    def run(self, folder, harness="host", cancel_at=0, calls=1):
        """Runs HostHarness of classes/host (callbacks on: it cancels at question
        `cancel_at`, 0 never, and calls the library `calls` times) or
        PlainHarness of classes/plain (a host without callbacks). Returns the
        harness lines and the JVM's stdout."""
        lines, done = self.run_host(*self.host_command(harness, cancel_at, calls), folder)
        return lines, done.stdout

    def run_stopped(self, folder, preload, variables, at_stop):
        """Runs HostHarness once with `preload` in LD_PRELOAD (a shim that stops
        the JVM with SIGSTOP, behind the sanitizer runtimes where there are
        any) and `variables` added to its environment. When the JVM stops,
        at_stop(pid) runs and the JVM goes on. A JVM that fails or a JNI
        warning fails a check. Returns the harness lines, the JVM's stdout and
        stderr, and whether it stopped."""
        env = jvmrun.jvm_environment(self.args.preload)
        env.update(variables, LD_PRELOAD=preload)
        command = jvmrun.jvm_command(self.args.java, *self.host_command("host", 0, 1))
        # The JVM's streams go to files beside the folder: a pipe nobody reads
        # while the JVM is stopped could fill.
        out_path, err_path = folder.rstrip("/") + ".stdout", folder.rstrip("/") + ".stderr"
        with open(out_path, "wb") as out_file, open(err_path, "wb") as err_file:
            process = subprocess.Popen(command, cwd=folder, env=env, stdout=out_file, stderr=err_file)
            try:
                _, status = os.waitpid(process.pid, os.WUNTRACED)
                stopped = os.WIFSTOPPED(status)
                if stopped:
                    try:
                        at_stop(process.pid)
                    finally:
                        os.kill(process.pid, signal.SIGCONT)
                    _, status = os.waitpid(process.pid, 0)
            except BaseException:
                process.kill()
                os.waitpid(process.pid, 0)
                raise
        returncode = process.returncode = os.waitstatus_to_exitcode(status)
        stdout = read_bytes(out_path).decode("utf-8", "replace")
        stderr = read_bytes(err_path).decode("utf-8", "replace")
        check_problems(jvmrun.jvm_problems(folder, returncode, stdout, stderr))
        return harness_lines(folder), stdout, stderr, stopped
