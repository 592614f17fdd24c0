#!/usr/bin/env python3
"""A stop of the scripts (scripts/, named as the argument): SIGINT, SIGTERM
or SIGHUP sent to a script as what it started runs ends all of it within
seconds (a pipeline, a command substitution, a background job, a script it
runs, a program that takes SIGTERM as a request), runs the script's own
cleanup, and the script exits 128 and the signal's number; what it started
held no stop back. The bash scripts through scripts/stops.bash, on scripts
of this test's own; scripts/decision-times and scripts/unchosen-answers on
build folders of its own whose programs only wait."""
import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

SCRIPTS = os.path.abspath(sys.argv[1])
MARK = "GREVENHOLT_STOPS_MARK"
STOPS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
faults = []
work = tempfile.mkdtemp(prefix="script_stops_test_")
atexit.register(shutil.rmtree, work, True)


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    if executable:
        os.chmod(path, 0o755)
    return path


def marked(mark):
    """The live processes (no zombie) started under the mark: {pid: (command, signals blocked)}."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if f"{MARK}={mark}".encode() not in open(f"/proc/{pid}/environ", "rb").read().split(b"\0"):
                continue
            stat = open(f"/proc/{pid}/stat").read()
            status = dict(line.split(":\t", 1) for line in open(f"/proc/{pid}/status").read().splitlines()
                          if ":\t" in line)
            command = open(f"/proc/{pid}/cmdline", "rb").read().replace(b"\0", b" ").decode().strip()
        except OSError:
            continue
        if stat[stat.rfind(")") + 2] != "Z":
            found[int(pid)] = (command, int(status["SigBlk"], 16))
    return found


def all_shown(started, shown):
    commands = [c for c, _ in started.values()]
    return all(any(c == s or c.endswith("/" + s) for c in commands) for s in shown)


def mask(*signums):
    return sum(1 << (s - 1) for s in signums)


# A watched script's own: a background job, a script it runs, watched on its
# own, and a pipeline in a command substitution, its cleanup left as a file.
BODY = """#!/usr/bin/env bash
set -euo pipefail
. "{stops}"
trap 'touch "$(dirname "$0")/cleaned"' EXIT
{lines}
"""
OUTER = 'sleep 1000 &\n"$(dirname "$0")/inner" &\nwaited=$(sleep 1001 | cat)'
INNER = "sleep 1002 | cat"
# A program that takes SIGTERM as a request and goes on (as an SDL program),
# run as a job the script waits for.
DEAF = "stops_run sh -c \"trap '' TERM; exec sleep 1003\""


def bash_case(name, lines, inner=None):
    folder = os.path.join(work, name)
    stops = os.path.join(SCRIPTS, "stops.bash")
    if inner:
        write(os.path.join(folder, "inner"), BODY.format(stops=stops, lines=inner).replace("cleaned", "inner-cleaned"),
              True)
    return [write(os.path.join(folder, "script"), BODY.format(stops=stops, lines=lines), True)], folder


def decision_times_case(name):
    folder = os.path.join(work, name)
    for build in ("before", "after"):
        os.makedirs(os.path.join(folder, build, "game"))
        write(os.path.join(folder, build, "battlesim"), "#!/bin/sh\nexec sleep 1004\n", True)
    return [os.path.join(SCRIPTS, "decision-times")] + [os.path.join(folder, b) for b in ("before", "after")], None


def unchosen_answers_case(name):
    folder = os.path.join(work, name)
    write(os.path.join(folder, "CTestTestfile.cmake"), 'add_test(play.waits "sleep" "1005")\n')
    return [os.path.join(SCRIPTS, "unchosen-answers"), "--build", folder], None


# (the case, its script made, the programs that show it started, the signals
# sent, the cleanup files it leaves).
ROWS = [
    ("bash", bash_case("bash", OUTER, INNER), ["sleep 1000", "sleep 1001", "sleep 1002"], STOPS,
     ["cleaned", "inner-cleaned"]),
    ("deaf", bash_case("deaf", DEAF), ["sleep 1003"], (signal.SIGTERM,), ["cleaned"]),
    ("decision-times", decision_times_case("decision-times"), ["sleep 1004"], (signal.SIGTERM, signal.SIGINT), []),
    ("unchosen-answers", unchosen_answers_case("unchosen-answers"), ["sleep 1005"], (signal.SIGHUP,), []),
]

for name, (command, folder), shown, signums, cleanups in ROWS:
    for signum in signums:
        case = f"{name} {signal.Signals(signum).name}"
        mark = uuid.uuid4().hex
        for cleanup in cleanups:
            if os.path.exists(os.path.join(folder, cleanup)):
                os.remove(os.path.join(folder, cleanup))
        run = subprocess.Popen(command, env={**os.environ, MARK: mark}, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        started, deadline = {}, time.monotonic() + 30
        while time.monotonic() < deadline and not all_shown(started, shown):
            time.sleep(0.05)
            started = marked(mark)
        if not all_shown(started, shown):
            faults.append(f"{case}: not started: {sorted(c for c, _ in started.values())}")
            run.kill()
            run.communicate()
            continue
        # (A shell blocks a signal for a moment of its own now and then.)
        held = [f"{c} ({b:x})" for c, b in started.values() if b & mask(*STOPS) and "bash" not in c.split()[0]]
        if held:
            faults.append(f"{case}: a stop held back in " + "; ".join(held))
        sent = time.monotonic()
        run.send_signal(signum)
        try:
            out = run.communicate(timeout=30)[0].decode(errors="replace")
        except subprocess.TimeoutExpired:
            run.kill()
            out = run.communicate()[0].decode(errors="replace") + "(still running 30 s on)"
        took = time.monotonic() - sent
        if run.returncode != 128 + signum or took > 5:
            faults.append(f"{case}: exit status {run.returncode} {took:.1f} s after the stop\n{out}")
        time.sleep(0.2)
        left = marked(mark)
        if left:
            faults.append(f"{case}: left running: {sorted(c for c, _ in left.values())}")
            for pid in left:
                os.kill(pid, signal.SIGKILL)
        for cleanup in cleanups:
            if not os.path.exists(os.path.join(folder, cleanup)):
                faults.append(f"{case}: no cleanup ({cleanup})")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
