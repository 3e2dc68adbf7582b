#!/usr/bin/env python3
"""Reads the ThreadSanitizer logs in a folder and fails on a report of ours.

    scripts/tsan_reports.py ROOT LOGDIR

A report is ours when a stack of what it reports (the racing accesses, the
locks, the call that went wrong; not where the memory, a mutex or a thread
was made) has a frame in a source file under ROOT: our code, our tests, the
moc files of our build. Every report is printed; those without a frame of ours
(noise of the uninstrumented libraries that tsan.supp did not catch) are
counted apart and do not fail the run. Exit 1 when a report is ours.
"""
import pathlib
import re
import sys

FRAME = re.compile(r"^\s+#\d+ .* (/\S+?)(?::\d+)*(?::\d+)? \(")
# The headings of a report's stacks that tell only where something was made.
ORIGIN = re.compile(r"^  (Location is |Mutex M\d+ \(.*\) created at|Thread T\d+ .*created by)")
HEADING = re.compile(r"^  \S")


def ours(report, root):
    counted = True
    for line in report.splitlines():
        if HEADING.match(line):
            counted = not ORIGIN.match(line)
        m = FRAME.match(line)
        if counted and m and m.group(1).startswith(root + "/"):
            return True
    return False


def main():
    root = str(pathlib.Path(sys.argv[1]).resolve())
    logs = sorted(pathlib.Path(sys.argv[2]).glob("*"))
    mine = other = 0
    for log in logs:
        for report in log.read_text(errors="replace").split("==================\n"):
            if "WARNING: ThreadSanitizer" not in report:
                continue
            if ours(report, root):
                mine += 1
                print(f"== {log.name}: a report with a frame of ours\n{report}")
            else:
                other += 1
                print(f"== {log.name}: a report in the libraries only\n{report}")
    print(f"tsan: {mine} report(s) with a frame of ours, {other} in the libraries only")
    return 1 if mine else 0


if __name__ == "__main__":
    sys.exit(main())
