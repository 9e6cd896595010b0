#!/usr/bin/env python3
"""Per file, the share of pdftotext's Japanese character bigrams that
vorana's text holds (bigrams counted with their multiplicity, white space
and page markers removed first), and the overall share; then the share
once the characters without a Shift_JIS (code page 932) form are NFKC-folded
in both texts, since pdftotext writes the presentation forms (vertical
punctuation, mathematical letters, compatibility kanji) that vorana's
Shift_JIS text holds as their ordinary characters.

Usage: bigrams.py OUT_FOLDER   (FILE.vorana.txt beside FILE.pdftotext.txt)
"""
import collections
import glob
import os
import re
import sys
import unicodedata


def japanese_bigrams(text):
    text = re.sub(r"--\d+/\d+--", "", text)
    text = re.sub(r"\s+", "", text)
    pairs = collections.Counter()
    for a, b in zip(text, text[1:]):
        if ord(a) >= 0x3000 and ord(b) >= 0x3000:
            pairs[a + b] += 1
    return pairs


def fold(character):
    try:
        character.encode("cp932")
        return character
    except UnicodeEncodeError:
        return unicodedata.normalize("NFKC", character)


def read(path, folded):
    text = open(path, encoding="utf-8", errors="replace").read()
    return "".join(map(fold, text)) if folded else text


def coverage(folder, folded):
    found = total = 0
    worst = (2.0, "")
    for reference in sorted(glob.glob(os.path.join(folder, "*.pdftotext.txt"))):
        name = reference[: -len(".pdftotext.txt")]
        want = japanese_bigrams(read(reference, folded))
        have = japanese_bigrams(read(name + ".vorana.txt", folded))
        hit = sum((want & have).values())
        count = sum(want.values())
        found += hit
        total += count
        share = hit / count if count else 1.0
        worst = min(worst, (share, os.path.basename(name)))
        if not folded:
            print("%-20s %6.2f %% of %d bigrams" % (os.path.basename(name), 100 * share, count))
    return found, total, worst


def main():
    folder = sys.argv[1]
    found, total, worst = coverage(folder, False)
    print("bigram coverage: %.2f %% (%d of %d); lowest file %s at %.2f %%" %
          (100 * found / max(total, 1), found, total, worst[1], 100 * worst[0]))
    found, total, worst = coverage(folder, True)
    print("bigram coverage, characters without a Shift_JIS form folded: %.2f %% (%d of %d)" %
          (100 * found / max(total, 1), found, total))


main()
