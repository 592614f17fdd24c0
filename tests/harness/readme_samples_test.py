#!/usr/bin/env python3
"""The README's battlesim samples, held to what battlesim prints today.

Usage: readme_samples_test.py README NUMBER, run from the built game's folder.

A sample is a block of the README indented four blanks whose first line is
"cd build/game && ../battlesim OPTIONS"; the lines after it are what the
command prints, "..." standing for lines left out. The NUMBERth sample (from
1) is run, and its shown lines must be lines of the output in their order:
the first the output's first unless the sample opens with "...", the last its
last unless it ends with one. Each line is compared field by field (key=value,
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
    """Why the shown lines are not the printed ones, or None."""
    at = 0
    for i, line in enumerate(shown):
        if line == "...":
            continue
        want = fields(line)
        first = i == 0
        while at < len(printed) and fields(printed[at]) != want:
            if first:
                return f"the output opens with {printed[at]!r}, not {line!r}"
            at += 1
        if at == len(printed):
            return f"{line!r} is not printed (in its place)"
        at += 1
    if shown and shown[-1] != "..." and at != len(printed):
        return f"the output ends with {printed[-1]!r}, not {shown[-1]!r}"
    return None


def main():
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
