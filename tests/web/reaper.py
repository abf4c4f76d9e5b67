#!/usr/bin/env python3
"""Runs one browser test file's command as the subreaper of everything it starts (Linux), for the
browser tests' runner (runner.mjs): a process the file starts stays below this one, however it leaves
its group, its session or its environment, and an orphan comes back to it rather than to init.

    python3 tests/web/reaper.py RUNNER_PID SETTLE_SECONDS COMMAND [ARG...]

When the command ends, what still runs below it is given SETTLE_SECONDS to end on its own (a browser's
helpers end a moment after the browser); each process still running then is named on descriptor 3 (pid,
name and command line, one a line), and all are killed and reaped. A SIGTERM, SIGINT or SIGHUP, or the
runner's end, stops the command and everything below it at once. Exits as the command did.
"""
import ctypes
import os
import select
import signal
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36


def prctl(option, value):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(option, value, 0, 0, 0) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"prctl({option}): {os.strerror(error)}")


def processes():
    """Every process there is: pid -> (parent pid, state, name)."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", encoding="utf-8", errors="replace") as f:
                stat = f.read()
        except (FileNotFoundError, ProcessLookupError):
            continue  # ended meanwhile
        # The name is in parentheses and may hold either: the fields follow the last ")".
        head, _, fields = stat.rpartition(")")
        state, parent = fields.split()[:2]
        found[int(name)] = (int(parent), state, head.partition("(")[2])
    return found


def running_below(me):
    """The processes below `me` that still run (a zombie has ended), each (pid, name)."""
    table = processes()
    below, frontier = [], [me]
    while frontier:
        parent = frontier.pop()
        for pid, (its_parent, state, name) in table.items():
            if its_parent == parent:
                frontier.append(pid)
                if state not in ("Z", "X"):
                    below.append((pid, name))
    return sorted(below)


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()[:200]
    except (FileNotFoundError, ProcessLookupError):
        return ""


def settled(me, seconds):
    """What still runs below `me` once it has ended on its own, or `seconds` have gone by: each process's
    end is waited for, not looked for at times."""
    deadline = time.monotonic() + seconds
    while True:
        reap_ended()
        left = running_below(me)
        remaining = deadline - time.monotonic()
        if not left or remaining <= 0:
            return left
        ends = []
        for pid, _ in left:
            try:
                ends.append(os.pidfd_open(pid))
            except ProcessLookupError:
                pass
        try:
            if len(ends) == len(left):
                select.select(ends, [], [], remaining)
        finally:
            for end in ends:
                os.close(end)


def reap_ended():
    """Reaps the children that have ended (orphans come to this process to be reaped)."""
    try:
        while os.waitpid(-1, os.WNOHANG)[0]:
            pass
    except ChildProcessError:
        pass


def kill_children(me):
    """Kills this process's own children: only they cannot be reaped by another and their pids reused."""
    for pid, (parent, state, _) in processes().items():
        if parent == me and state not in ("Z", "X"):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def main():
    runner, settle, command = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3:]
    me = os.getpid()
    report = os.fdopen(3, "w") if os.path.exists("/proc/self/fd/3") else sys.stderr
    os.set_inheritable(report.fileno(), False)
    stopping = False

    def stop(_signal, _frame):
        nonlocal stopping
        stopping = True
        kill_children(me)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, stop)
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    # The runner's end is this one's stop; a runner gone before this was set is one too.
    prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    if os.getppid() != runner:
        return 1
    child = os.posix_spawnp(command[0], command, os.environ)
    if stopping:
        kill_children(me)
    status = None
    while status is None:
        pid, waited = os.waitpid(-1, 0)
        if pid == child:
            status = waited
    if not stopping:
        for pid, name in settled(me, settle):
            if not stopping:
                report.write(f"{pid} {name} {command_line(pid)}\n")
        report.flush()
    # Each child killed lets its own children come up to this one, which kills them in turn.
    while True:
        kill_children(me)
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            break
    code = os.waitstatus_to_exitcode(status)
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main())
