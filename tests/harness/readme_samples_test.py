#!/usr/bin/env python3
"""The README's battlesim samples, held to what battlesim prints today.

Usage: readme_samples_test.py README NUMBER, run from the built game's folder;
readme_samples_test.py --rules holds the comparison to its rows.

A sample is a block of the README indented four blanks whose first line is
"cd build/game && ../battlesim OPTIONS"; the lines after it are what the
command prints, "..." standing for lines left out. The NUMBERth sample (from
1) is run, and its shown lines must be lines of the output in their order,
one after another where no "..." stands between them: the first the output's
first unless the sample opens with "...", the last its last unless it ends
with one. Each line is compared field by field (key=value,
a quoted value whole): every key in its place, every value alike but those
of the times (keys ending in _us or _ms), which move with the machine's load.
"""
import shlex
import subprocess
import sys

COMMAND = "cd build/game && ../battlesim "


def samples(readme):
    """Each sample: its battlesim options and its shown lines."""
    found, block = [], None
    for line in open(readme, encoding="utf-8"):
        line = line.rstrip("\n")
        if block is not None and line.startswith("    ") and line.strip():
            block[1].append(line.strip())
            continue
        block = None
        if line.startswith("    " + COMMAND):
            block = (shlex.split(line[4 + len(COMMAND):]), [])
            found.append(block)
    return found


def fields(line):
    """A line's fields as (key, value), the value of a time left out."""
    try:
        words = shlex.split(line)
    except ValueError:  # a quote left open: the words as they stand
        words = line.split()
    pairs = [word.partition("=") for word in words]
    return [(key, None if key.endswith(("_us", "_ms")) else value) for key, _, value in pairs]


def held(shown, printed):
    """Why the shown lines are not the printed ones, or None. The lines
    between two "..." (or an end) are printed one after another, the first
    of the sample the output's first and the last its last."""
    runs = [[]]
    for line in shown:
        if line == "...":
            runs.append([])
        else:
            runs[-1].append(line)
    opened, closed = bool(runs[0]), bool(runs[-1])
    runs = [run for run in runs if run]

    def parted(at, run):
        """The first of the run's lines that is not the line printed in
        its place when the run starts at `at`, or None when all are."""
        for n, line in enumerate(run):
            if at + n >= len(printed) or fields(printed[at + n]) != fields(line):
                return n
        return None

    ending = f"the output ends with {printed[-1] if printed else ''!r}, not {runs[-1][-1] if runs else ''!r}"
    at = 0
    for k, run in enumerate(runs):
        first, last = k == 0 and opened, k == len(runs) - 1 and closed
        if first:
            start = 0
        elif last:
            start = max(len(printed) - len(run), at)
        else:
            start = next((i for i in range(at, len(printed)) if fields(printed[i]) == fields(run[0])), None)
            if start is None:
                return f"{run[0]!r} is not printed (in its place)"
        n = parted(start, run)
        if n is not None:
            got = printed[start + n] if start + n < len(printed) else "no more"
            if last and not first:
                return f"the output's closing lines hold {got!r} where the README shows {run[n]!r}"
            if n == 0:
                return f"the output opens with {got!r}, not {run[0]!r}"
            return f"after {run[n - 1]!r} the output prints {got!r}, not {run[n]!r} (a line left out is shown as ...)"
        at = start + len(run)
        if last and at != len(printed):
            return ending
    return None


# The rule itself: (the sample's lines, the lines printed, whether they hold).
RULES = [
    (["a=1", "b=2", "c=3"], ["a=1", "b=2", "c=3"], True),
    (["a=1", "b=2 t_us=5"], ["a=1", "b=2 t_us=9"], True),
    (["a=1", "...", "c=3"], ["a=1", "b=2", "c=3"], True),
    (["...", "b=2", "..."], ["a=1", "b=2", "c=3"], True),
    (["a=1", "...", "c=3", "d=4"], ["a=1", "b=2", "c=3", "d=4"], True),
    (["...", "b=2", "...", "b=2"], ["a=1", "b=2", "c=3", "b=2"], True),
    (["a=1", "c=3"], ["a=1", "b=2", "c=3"], False),
    (["...", "a=1", "c=3", "..."], ["a=1", "b=2", "c=3"], False),
    (["a=1", "b=2", "...", "c=3", "e=5"], ["a=1", "b=2", "c=3", "d=4", "e=5"], False),
    (["a=1", "b=2"], ["a=1", "b=2", "c=3"], False),
    (["b=2", "c=3"], ["a=1", "b=2", "c=3"], False),
    (["...", "b=2"], ["a=1", "b=2", "c=3"], False),
    (["...", "c=3", "...", "a=1", "..."], ["a=1", "b=2", "c=3"], False),
    (["a=1", "b=3"], ["a=1", "b=2"], False),
]


def main():
    if sys.argv[1:] == ["--rules"]:
        wrong = [(shown, printed) for shown, printed, holds in RULES if (held(shown, printed) is None) != holds]
        for shown, printed in wrong:
            print(f"{shown} against {printed}: {held(shown, printed) or 'held'}")
        sys.exit(1 if wrong else 0)
    readme, number = sys.argv[1], int(sys.argv[2])
    found = samples(readme)
    if not 1 <= number <= len(found):
        sys.exit(f"the README holds {len(found)} battlesim samples, no sample {number}")
    options, shown = found[number - 1]
    if not [line for line in shown if line != "..."]:
        sys.exit(f"battlesim {shlex.join(options)}: the README shows nothing it prints")
    run = subprocess.run(["../battlesim", *options], capture_output=True, text=True)
    fault = held(shown, run.stdout.splitlines()) if run.returncode == 0 else f"exit status {run.returncode}"
    if fault:
        print(f"battlesim {shlex.join(options)}: {fault}\n{run.stdout}{run.stderr}")
        sys.exit(1)


if __name__ == "__main__":
    main()
