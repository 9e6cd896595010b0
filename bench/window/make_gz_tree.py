#!/usr/bin/env python3
"""Writes the window benchmark's tree of small gzip'd texts: 20,000 files
of about 2 KB of Shift_JIS text each, in 200 folders, cut from the lines of
the matcher benchmark's corpus (so about one file in six holds 稟議書).
The same corpus gives the same tree.
  make_gz_tree.py corpus-folder tree-folder [files]"""
import gzip
import os
import sys

corpus, tree = sys.argv[1], sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
lines = []
for name in sorted(os.listdir(corpus)):
    with open(os.path.join(corpus, name), "rb") as f:
        lines.extend(f.read().split(b"\r\n"))
    if len(lines) > count * 40:
        break
per_file = len(lines) // count
for i in range(count):
    folder = os.path.join(tree, f"d{i // 100:03d}")
    os.makedirs(folder, exist_ok=True)
    text = b"\r\n".join(lines[i * per_file:(i + 1) * per_file]) + b"\r\n"
    with open(os.path.join(folder, f"page{i:05d}.txt.gz"), "wb") as f:
        f.write(gzip.compress(text[:2048], mtime=0))
open(os.path.join(tree, ".complete"), "w").close()
