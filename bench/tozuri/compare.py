#!/usr/bin/env python3
"""Times `tozuri t -s` against iconv (to CP932) on one file, best of three,
and prints wall-clock and CPU seconds with the ratios; checks that both give
the same bytes.
    compare.py TOZURI INPUT ICONV_FROM_CODE WORK_FOLDER LABEL
"""
import os
import resource
import subprocess
import sys
import time


def run(command, output):
    """Best (wall, cpu) seconds of three runs writing to the output file."""
    best = None
    for _ in range(3):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        with open(output, "wb") as out:
            subprocess.run(command, stdout=out, check=True)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best = (wall, cpu) if best is None else (min(best[0], wall), min(best[1], cpu))
    return best


tozuri, source, from_code, work, label = sys.argv[1:6]
ours_file = os.path.join(work, "tozuri.sjis")
theirs_file = os.path.join(work, "iconv.sjis")
ours = run([tozuri, "t", "-s", source], ours_file)
theirs = run(["iconv", "-f", from_code, "-t", "CP932", source], theirs_file)
with open(ours_file, "rb") as a, open(theirs_file, "rb") as b:
    same = a.read() == b.read()
mb = os.path.getsize(source) / 1e6
print(f"{label:6} {mb:6.1f} MB | tozuri t -s: {ours[0]:.3f} s wall, {ours[1]:.3f} s cpu "
      f"| iconv -f {from_code} -t CP932: {theirs[0]:.3f} s wall, {theirs[1]:.3f} s cpu "
      f"| iconv/tozuri wall {theirs[0] / ours[0]:.2f}, cpu {theirs[1] / max(ours[1], 1e-9):.2f} "
      f"| same output: {'yes' if same else 'NO'}")
