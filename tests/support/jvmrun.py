"""Shared pieces of the bridge tests: start a real JVM on a test host class
with the JNI checks on, and list what a bridge library exports.

The bridge tests import this module with tests/support on sys.path."""

import os
import subprocess


def preload_variables(preload):
    """The variables a JVM that loads a bridge needs beyond its own: with
    `preload` (the sanitizer runtimes, colon-separated) the instrumented
    library runs inside an uninstrumented JVM, whose own threads and use of
    SIGSEGV are not ours to check; without it, none."""
    if not preload:
        return {}
    return {"LD_PRELOAD": preload, "ASAN_OPTIONS": "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"}


def jvm_environment(preload):
    """The environment of a JVM that loads a bridge (see preload_variables)."""
    env = dict(os.environ)
    env.update(preload_variables(preload))
    return env


def jvm_command(java, classpath, main_class, args):
    """The command that runs `main_class` with -Xcheck:jni."""
    return [java, "-Xcheck:jni", "-cp", classpath, main_class] + [str(a) for a in args]


def jvm_problems(folder, returncode, stdout, stderr):
    """What went wrong in a finished JVM: a non-zero exit or a JNI check warning."""
    problems = []
    if returncode != 0:
        problems.append(f"{folder}: JVM exited {returncode}: {stderr}")
    if "WARNING in native method" in stdout + stderr:
        problems.append(f"{folder}: JNI check warned: {stdout}{stderr}")
    return problems


def run_jvm(java, classpath, main_class, args, folder, preload="", timeout=300):
    """Runs `main_class` with -Xcheck:jni in `folder`. Returns the finished
    process with stdout and stderr decoded, and a list of problems (see
    jvm_problems)."""
    done = subprocess.run(jvm_command(java, classpath, main_class, args), cwd=folder,
                          env=jvm_environment(preload), capture_output=True, timeout=timeout)
    done.stdout = done.stdout.decode("utf-8", "replace")
    done.stderr = done.stderr.decode("utf-8", "replace")
    return done, jvm_problems(folder, done.returncode, done.stdout, done.stderr)


def exported_symbols(library):
    """The dynamic symbols the library defines, in nm's order."""
    done = subprocess.run(["nm", "-D", "--defined-only", library], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"nm failed on {library}: {done.stderr}")
    return [line.split()[-1] for line in done.stdout.splitlines() if line.strip()]


def export_problems(library, entry_point):
    """Empty when the library exports its one entry point and nothing else."""
    symbols = exported_symbols(library)
    return [] if symbols == [entry_point] else [f"{library} exports {symbols}, expected only {entry_point}"]
