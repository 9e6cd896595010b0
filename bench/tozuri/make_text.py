#!/usr/bin/env python3
"""Writes about SIZE megabytes of Japanese text in ENCODING (utf-8 or euc_jp)
to standard output: JIS X 0208 kanji, hiragana, katakana, punctuation,
full-width and ASCII words, lines of varying length. Deterministic, so every
run measures the same bytes.
    make_text.py SIZE ENCODING
"""
import random
import sys

rng = random.Random(6)
kanji = [bytes([hi, lo]).decode("euc_jp") for hi in range(0xB0, 0xCF) for lo in range(0xA1, 0xFF)
         if not (hi == 0xCF and lo > 0xD3)]
hiragana = [chr(c) for c in range(0x3041, 0x3094)]
katakana = [chr(c) for c in range(0x30A1, 0x30F7)]
punctuation = ["、", "。", "「", "」", "・", "ー", "（", "）", "！", "？", "※", "→"]
ascii_words = ["kelpra", "tozuri", "2024", "UTF-8", "EUC-JP", "search", "file.txt", "OK"]
wide = [chr(c) for c in range(0xFF21, 0xFF3B)]


def word():
    kind = rng.random()
    if kind < 0.35:
        return "".join(rng.choice(kanji) for _ in range(rng.randint(1, 4)))
    if kind < 0.70:
        return "".join(rng.choice(hiragana) for _ in range(rng.randint(1, 5)))
    if kind < 0.82:
        return "".join(rng.choice(katakana) for _ in range(rng.randint(2, 6)))
    if kind < 0.92:
        return rng.choice(punctuation)
    if kind < 0.97:
        return " " + rng.choice(ascii_words) + " "
    return "".join(rng.choice(wide) for _ in range(rng.randint(1, 3)))


def chunk(encoding):
    lines = []
    size = 0
    while size < 1 << 20:
        line = ("".join(word() for _ in range(rng.randint(3, 30))) + "\n").encode(encoding)
        lines.append(line)
        size += len(line)
    return b"".join(lines)


megabytes, encoding = int(sys.argv[1]), sys.argv[2]
block = chunk(encoding)
out = sys.stdout.buffer
for _ in range(megabytes):
    out.write(block)
