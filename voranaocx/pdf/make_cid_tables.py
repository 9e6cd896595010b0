#!/usr/bin/env python3
"""Writes cid_unicode.inc: the Unicode text of every CID of the Adobe-Japan1,
Adobe-Korea1, Adobe-GB1, Adobe-CNS1 and Adobe-KR collections.

Reads the collections' CID-to-Unicode CMaps (Adobe-Japan1-UCS2 and the like)
that Debian's poppler-data ships under /usr/share/poppler/cMap (Adobe's files,
BSD licence: its notice is copied into the output). They give every CID a
text, some of more than one character ("sec", a square word, a kanji followed
by its variation selector). Variation selectors are dropped: the search
knows the plain character. A text of one UTF-16 unit goes into one array
per collection, indexed by CID; a longer one into a list of (CID, units)
in CID order, its array slot holding 0.

In Adobe-Japan1 the proportional CIDs 1-95 take their ASCII character, as
every reader of PDF text gives them (CID 61 is drawn as a yen sign, which
Shift_JIS has at the backslash's code anyway), and other CIDs whose glyph is
an ordinary Shift_JIS character but whose text Shift_JIS lacks (CID 231 a
proportional en space) take the character of the Shift_JIS code that
90ms-RKSJ-H gives them.

Usage: make_cid_tables.py [CMAP_FOLDER] > cid_unicode.inc (needs poppler-data)
"""
import re
import sys

FOLDER = "/usr/share/poppler/cMap"
COLLECTIONS = ["Japan1", "Korea1", "GB1", "CNS1", "KR"]


def hex_pairs(block):
    return re.findall(r"<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>", block)


def cid_texts(path):
    """CID -> its text as a string, from the bfchar and bfrange sections."""
    text = open(path, encoding="latin-1").read()
    texts = {}

    def utf16(units):
        return bytes.fromhex(units).decode("utf-16-be", "replace")
    for block in re.findall(r"beginbfchar(.*?)endbfchar", text, re.S):
        for cid, units in hex_pairs(block):
            texts[int(cid, 16)] = utf16(units)
    for block in re.findall(r"beginbfrange(.*?)endbfrange", text, re.S):
        for lo, hi, target in re.findall(r"<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*(<[0-9a-fA-F]+>|\[[^\]]*\])", block):
            lo, hi = int(lo, 16), int(hi, 16)
            if target.startswith("["):
                for k, units in enumerate(re.findall(r"<([0-9a-fA-F]+)>", target)):
                    texts[lo + k] = utf16(units)
            else:
                # A range increments the last unit of its first text.
                first = bytes.fromhex(target[1:-1])
                for k in range(hi - lo + 1):
                    last = int.from_bytes(first[-2:], "big") + k
                    texts[lo + k] = utf16(first[:-2].hex() + "%04x" % last)
    return texts


def plain(text):
    """The text without variation selectors and replacement characters."""
    return "".join(c for c in text
                   if not (0xFE00 <= ord(c) <= 0xFE0F or 0xE0100 <= ord(c) <= 0xE01EF or c == "\ufffd"))


def code_sequence(first, last, width):
    """Codes from first to last, in code order, within a one-byte or two-byte code space row."""
    if width == 1:
        return list(range(first, last + 1))
    codes = []
    for lead in range(first >> 8, (last >> 8) + 1):
        lo = (first & 0xFF) if lead == first >> 8 else 0x00
        hi = (last & 0xFF) if lead == last >> 8 else 0xFF
        codes.extend((lead << 8) | trail for trail in range(lo, hi + 1))
    return codes


def sjis_characters(path):
    """CID -> the character of its lowest Shift_JIS code in the CMap."""
    codes = {}
    text = open(path, encoding="latin-1").read()

    def add(code, cid):
        if cid not in codes or code < codes[cid]:
            codes[cid] = code
    for block in re.findall(r"begincidrange(.*?)endcidrange", text, re.S):
        for lo, hi, cid in re.findall(r"<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*(\d+)", block):
            for k, code in enumerate(code_sequence(int(lo, 16), int(hi, 16), len(lo) // 2)):
                add(code, int(cid) + k)
    for block in re.findall(r"begincidchar(.*?)endcidchar", text, re.S):
        for code, cid in re.findall(r"<([0-9a-fA-F]+)>\s*(\d+)", block):
            add(int(code, 16), int(cid))
    characters = {}
    for cid, code in codes.items():
        raw = bytes([code]) if code < 0x100 else bytes([code >> 8, code & 0xFF])
        try:
            characters[cid] = raw.decode("cp932")
        except UnicodeDecodeError:
            pass
    return characters


def in_sjis(text):
    try:
        text.encode("cp932")
        return text != ""
    except UnicodeEncodeError:
        return False


def repair_japan1(texts, cmap):
    for cid in range(1, 96):
        texts[cid] = chr(cid + 31)
    for cid, character in sjis_characters(cmap).items():
        if cid in texts and not in_sjis(texts[cid]) and in_sjis(character) and ord(character) < 0xE000:
            texts[cid] = character


def licence(path):
    return [line[len("%%Copyright:"):].strip() for line in open(path, encoding="latin-1")
            if line.startswith("%%Copyright:")]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else FOLDER
    print("// Generated by make_cid_tables.py from poppler-data's CID-to-Unicode CMaps; do not edit.")
    print("// The CMaps carry this notice:")
    for line in licence("%s/Adobe-Japan1/Adobe-Japan1-UCS2" % folder):
        print(("// " + line).rstrip())
    for name in COLLECTIONS:
        texts = cid_texts("%s/Adobe-%s/Adobe-%s-UCS2" % (folder, name, name))
        if name == "Japan1":
            repair_japan1(texts, "%s/Adobe-Japan1/90ms-RKSJ-H" % folder)
        count = max(texts) + 1
        units = {cid: plain(t).encode("utf-16-be") for cid, t in texts.items()}
        longer = sorted(cid for cid, u in units.items() if len(u) > 2)
        print("// Adobe-%s: %d CIDs, %d of them of more than one UTF-16 unit." % (name, count, len(longer)))
        print("constexpr char16_t k%sUnits[] = {" % name)
        single = [int.from_bytes(units.get(cid, b""), "big") if len(units.get(cid, b"")) == 2 else 0
                  for cid in range(count)]
        for k in range(0, count, 16):
            print(",".join("0x%04X" % v for v in single[k:k + 16]) + ",")
        print("};")
        pool = []
        print("constexpr LongCid k%sLong[] = {" % name)
        for cid in longer:
            u = units[cid]
            print("{%d, %d, %d}," % (cid, len(pool), len(u) // 2))
            pool.extend(int.from_bytes(u[k:k + 2], "big") for k in range(0, len(u), 2))
        print("};")
        print("constexpr char16_t k%sPool[] = {" % name)
        for k in range(0, len(pool), 16):
            print(",".join("0x%04X" % v for v in pool[k:k + 16]) + ",")
        print("};")


main()
