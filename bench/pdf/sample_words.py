#!/usr/bin/env python3
"""Samples the words a user would search for in each file from pdftotext's
lines: Japanese runs of 2 to 6 characters (kana and kanji) and Latin words of
6 letters or more, each one Shift_JIS can hold, at most PER_FILE a file,
chosen with a fixed seed so that runs compare.

Usage: sample_words.py OUT_FOLDER [PER_FILE]   (reads FILE.pdftotext.txt)
Prints "FILE<TAB>WORD" lines.
"""
import glob
import os
import random
import re
import sys

JAPANESE = re.compile(r"[\u3041-\u309f\u30a1-\u30ff\u4e00-\u9fff\u3005]{2,}")
LATIN = re.compile(r"[A-Za-z]{6,}")


def in_sjis(word):
    try:
        word.encode("cp932")
        return True
    except UnicodeEncodeError:
        return False


def main():
    folder = sys.argv[1]
    per_file = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    rng = random.Random(29)
    for reference in sorted(glob.glob(os.path.join(folder, "*.pdftotext.txt"))):
        name = os.path.basename(reference[: -len(".pdftotext.txt")])
        words = set()
        for line in open(reference, encoding="utf-8", errors="replace"):
            for run in JAPANESE.findall(line):
                length = rng.randint(2, min(6, len(run)))
                start = rng.randint(0, len(run) - length)
                words.add(run[start:start + length])
            words.update(LATIN.findall(line))
        words = sorted(w for w in words if in_sjis(w))
        for word in rng.sample(words, min(per_file, len(words))):
            print("%s\t%s" % (name, word))


main()
