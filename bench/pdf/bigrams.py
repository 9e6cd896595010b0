#!/usr/bin/env python3
"""Per file, the share of pdftotext's Japanese character bigrams that
vorana's text holds (bigrams counted with their multiplicity, white space
and page markers removed first), and the overall share.

Usage: bigrams.py OUT_FOLDER   (FILE.vorana.txt beside FILE.pdftotext.txt)
"""
import collections
import glob
import os
import re
import sys


def japanese_bigrams(text):
    text = re.sub(r"--\d+/\d+--", "", text)
    text = re.sub(r"\s+", "", text)
    pairs = collections.Counter()
    for a, b in zip(text, text[1:]):
        if ord(a) >= 0x3000 and ord(b) >= 0x3000:
            pairs[a + b] += 1
    return pairs


def main():
    folder = sys.argv[1]
    found = total = 0
    worst = (2.0, "")
    for reference in sorted(glob.glob(os.path.join(folder, "*.pdftotext.txt"))):
        name = reference[: -len(".pdftotext.txt")]
        want = japanese_bigrams(open(reference, encoding="utf-8", errors="replace").read())
        have = japanese_bigrams(open(name + ".vorana.txt", encoding="utf-8", errors="replace").read())
        hit = sum((want & have).values())
        count = sum(want.values())
        found += hit
        total += count
        share = hit / count if count else 1.0
        worst = min(worst, (share, os.path.basename(name)))
        print("%-20s %6.2f %% of %d bigrams" % (os.path.basename(name), 100 * share, count))
    print("bigram coverage: %.2f %% (%d of %d); lowest file %s at %.2f %%" %
          (100 * found / max(total, 1), found, total, worst[1], 100 * worst[0]))


main()
