"""Processes of the tests that never outlive what started them.

start() puts a child in a session (and process group) of its own, asks the kernel to kill it if
the test's process dies, and kills its group when the test's process ends in any other way
(a failed check, an exception, SIGTERM, SIGINT). run() does the same for one command and its
whole tree, timeout included. Run as a program, it runs a command as the subreaper of
everything it starts and fails, naming them, if any of them is still running after it:

    python3 tests/support/process_tree.py [--grace SECONDS] -- COMMAND...
"""

import atexit
import ctypes
import os
import signal
import subprocess
import sys
import time

_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)
_started = []


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _kill_group(proc):
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        pass


def _end_started():
    for proc in _started:
        _kill_group(proc)
    _started.clear()


def _on_signal(number, _frame):
    _end_started()
    signal.signal(number, signal.SIG_DFL)
    os.kill(os.getpid(), number)


atexit.register(_end_started)
for _number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    if signal.getsignal(_number) in (signal.SIG_DFL, signal.default_int_handler):
        signal.signal(_number, _on_signal)


def start(cmd, preexec_fn=None, **kwargs):
    """subprocess.Popen in a group of its own, ended with the test's process."""
    def prepare():
        _die_with_parent()
        if preexec_fn:
            preexec_fn()
    proc = subprocess.Popen(cmd, start_new_session=True, preexec_fn=prepare, **kwargs)
    _started.append(proc)
    return proc


def end(proc):
    """Kills proc's whole group and reaps it."""
    _kill_group(proc)
    if proc in _started:
        _started.remove(proc)


def run(cmd, timeout=None, check=False, **kwargs):
    """subprocess.run whose command and everything in its group end with it, or at the timeout
    (subprocess.TimeoutExpired is raised then, as subprocess.run does)."""
    input_data = kwargs.pop("input", None)
    if kwargs.pop("capture_output", False):
        kwargs.setdefault("stdout", subprocess.PIPE)
        kwargs.setdefault("stderr", subprocess.PIPE)
    proc = start(cmd, stdin=subprocess.PIPE if input_data is not None else kwargs.pop("stdin", None), **kwargs)
    try:
        out, err = proc.communicate(input_data, timeout=timeout)
    except subprocess.TimeoutExpired:
        end(proc)
        raise
    end(proc)
    if check and proc.returncode:
        raise subprocess.CalledProcessError(proc.returncode, cmd, out, err)
    return subprocess.CompletedProcess(cmd, proc.returncode, out, err)


def become_subreaper():
    """Orphans of everything this process starts become its children rather than init's."""
    if _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def _parents():
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] != "Z":
            parents[int(name)] = int(fields[1])
    return parents


def descendants(root=None):
    """The live processes below root (this process), nearest first."""
    root = root or os.getpid()
    parents = _parents()
    found, frontier = [], [root]
    while frontier:
        children = [pid for pid, parent in parents.items() if parent in frontier]
        found += children
        frontier = children
    return found


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip() or "?"
    except OSError:
        return "?"


def _reap():
    try:
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass
    except ChildProcessError:
        pass


def end_descendants(grace=0.0):
    """Gives what is still running below this process `grace` seconds to end, then kills it;
    returns (pid, command line) of each that had to be killed."""
    deadline = time.time() + grace
    while True:
        _reap()
        left = descendants()
        if not left or time.time() >= deadline:
            break
        time.sleep(0.1)
    named = [(pid, command_line(pid)) for pid in left]
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    time.sleep(0.1)
    _reap()
    return named


def main(argv):
    grace = 5.0
    if argv[:1] == ["--grace"]:
        grace, argv = float(argv[1]), argv[2:]
    if argv[:1] == ["--"]:
        argv = argv[1:]
    if not argv:
        sys.exit(__doc__)
    become_subreaper()
    code = subprocess.call(argv)
    left = end_descendants(grace)
    for pid, cmd in left:
        print("left running after %s: pid %d: %s" % (argv[0], pid, cmd), file=sys.stderr)
    if left:
        print("%d process(es) outlived the run (killed now): a test did not end what it started"
              % len(left), file=sys.stderr)
        return code or 1
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
