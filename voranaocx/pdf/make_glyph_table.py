#!/usr/bin/env python3
"""Writes glyph_names.inc: the Latin glyph names of PDF's simple fonts with
their codes in the standard, MacRoman and WinAnsi encodings and the plain
text each gives when a page is turned into searchable text.

The MacRoman and WinAnsi codes come from Python's mac_roman and cp1252
codecs; the standard encoding's codes are listed here. The text is the
character itself when it is ASCII, the base letter of an accented letter,
letters for ligatures, fractions and marks, "\\" (the yen sign of Shift_JIS)
for yen, and nothing for the glyphs that have no plain form.

Usage: make_glyph_table.py > glyph_names.inc
"""
import unicodedata

GLYPHS = {
    "A": 0x41, "AE": 0xC6, "Aacute": 0xC1, "Acircumflex": 0xC2, "Adieresis": 0xC4, "Agrave": 0xC0,
    "Aring": 0xC5, "Atilde": 0xC3, "B": 0x42, "C": 0x43, "Ccedilla": 0xC7, "D": 0x44, "E": 0x45,
    "Eacute": 0xC9, "Ecircumflex": 0xCA, "Edieresis": 0xCB, "Egrave": 0xC8, "Eth": 0xD0, "Euro": 0x20AC,
    "F": 0x46, "G": 0x47, "H": 0x48, "I": 0x49, "Iacute": 0xCD, "Icircumflex": 0xCE, "Idieresis": 0xCF,
    "Igrave": 0xCC, "J": 0x4A, "K": 0x4B, "L": 0x4C, "Lslash": 0x141, "M": 0x4D, "N": 0x4E,
    "Ntilde": 0xD1, "O": 0x4F, "OE": 0x152, "Oacute": 0xD3, "Ocircumflex": 0xD4, "Odieresis": 0xD6,
    "Ograve": 0xD2, "Oslash": 0xD8, "Otilde": 0xD5, "P": 0x50, "Q": 0x51, "R": 0x52, "S": 0x53,
    "Scaron": 0x160, "T": 0x54, "Thorn": 0xDE, "U": 0x55, "Uacute": 0xDA, "Ucircumflex": 0xDB,
    "Udieresis": 0xDC, "Ugrave": 0xD9, "V": 0x56, "W": 0x57, "X": 0x58, "Y": 0x59, "Yacute": 0xDD,
    "Ydieresis": 0x178, "Z": 0x5A, "Zcaron": 0x17D, "a": 0x61, "aacute": 0xE1, "acircumflex": 0xE2,
    "acute": 0xB4, "adieresis": 0xE4, "ae": 0xE6, "agrave": 0xE0, "ampersand": 0x26, "aring": 0xE5,
    "asciicircum": 0x5E, "asciitilde": 0x7E, "asterisk": 0x2A, "at": 0x40, "atilde": 0xE3, "b": 0x62,
    "backslash": 0x5C, "bar": 0x7C, "braceleft": 0x7B, "braceright": 0x7D, "bracketleft": 0x5B,
    "bracketright": 0x5D, "breve": 0x2D8, "brokenbar": 0xA6, "bullet": 0x2022, "c": 0x63, "caron": 0x2C7,
    "ccedilla": 0xE7, "cedilla": 0xB8, "cent": 0xA2, "circumflex": 0x2C6, "colon": 0x3A, "comma": 0x2C,
    "copyright": 0xA9, "currency": 0xA4, "d": 0x64, "dagger": 0x2020, "daggerdbl": 0x2021, "degree": 0xB0,
    "dieresis": 0xA8, "divide": 0xF7, "dollar": 0x24, "dotaccent": 0x2D9, "dotlessi": 0x131, "e": 0x65,
    "eacute": 0xE9, "ecircumflex": 0xEA, "edieresis": 0xEB, "egrave": 0xE8, "eight": 0x38,
    "ellipsis": 0x2026, "emdash": 0x2014, "endash": 0x2013, "equal": 0x3D, "eth": 0xF0, "exclam": 0x21,
    "exclamdown": 0xA1, "f": 0x66, "fi": 0xFB01, "five": 0x35, "fl": 0xFB02, "florin": 0x192, "four": 0x34,
    "fraction": 0x2044, "g": 0x67, "germandbls": 0xDF, "grave": 0x60, "greater": 0x3E,
    "guillemotleft": 0xAB, "guillemotright": 0xBB, "guilsinglleft": 0x2039, "guilsinglright": 0x203A,
    "h": 0x68, "hungarumlaut": 0x2DD, "hyphen": 0x2D, "i": 0x69, "iacute": 0xED, "icircumflex": 0xEE,
    "idieresis": 0xEF, "igrave": 0xEC, "j": 0x6A, "k": 0x6B, "l": 0x6C, "less": 0x3C, "logicalnot": 0xAC,
    "lslash": 0x142, "m": 0x6D, "macron": 0xAF, "minus": 0x2212, "mu": 0xB5, "multiply": 0xD7, "n": 0x6E,
    "nine": 0x39, "ntilde": 0xF1, "numbersign": 0x23, "o": 0x6F, "oacute": 0xF3, "ocircumflex": 0xF4,
    "odieresis": 0xF6, "oe": 0x153, "ogonek": 0x2DB, "ograve": 0xF2, "one": 0x31, "onehalf": 0xBD,
    "onequarter": 0xBC, "onesuperior": 0xB9, "ordfeminine": 0xAA, "ordmasculine": 0xBA, "oslash": 0xF8,
    "otilde": 0xF5, "p": 0x70, "paragraph": 0xB6, "parenleft": 0x28, "parenright": 0x29, "percent": 0x25,
    "period": 0x2E, "periodcentered": 0xB7, "perthousand": 0x2030, "plus": 0x2B, "plusminus": 0xB1,
    "q": 0x71, "question": 0x3F, "questiondown": 0xBF, "quotedbl": 0x22, "quotedblbase": 0x201E,
    "quotedblleft": 0x201C, "quotedblright": 0x201D, "quoteleft": 0x2018, "quoteright": 0x2019,
    "quotesinglbase": 0x201A, "quotesingle": 0x27, "r": 0x72, "registered": 0xAE, "ring": 0x2DA, "s": 0x73,
    "scaron": 0x161, "section": 0xA7, "semicolon": 0x3B, "seven": 0x37, "six": 0x36, "slash": 0x2F,
    "space": 0x20, "sterling": 0xA3, "t": 0x74, "thorn": 0xFE, "three": 0x33, "threequarters": 0xBE,
    "threesuperior": 0xB3, "tilde": 0x2DC, "trademark": 0x2122, "two": 0x32, "twosuperior": 0xB2,
    "u": 0x75, "uacute": 0xFA, "ucircumflex": 0xFB, "udieresis": 0xFC, "ugrave": 0xF9, "underscore": 0x5F,
    "v": 0x76, "w": 0x77, "x": 0x78, "y": 0x79, "yacute": 0xFD, "ydieresis": 0xFF, "yen": 0xA5, "z": 0x7A,
    "zcaron": 0x17E, "zero": 0x30,
}

# The standard encoding above ASCII, and its two ASCII differences.
STANDARD_UPPER = {
    0x27: "quoteright", 0x60: "quoteleft", 0xA1: "exclamdown", 0xA2: "cent", 0xA3: "sterling",
    0xA4: "fraction", 0xA5: "yen", 0xA6: "florin", 0xA7: "section", 0xA8: "currency", 0xA9: "quotesingle",
    0xAA: "quotedblleft", 0xAB: "guillemotleft", 0xAC: "guilsinglleft", 0xAD: "guilsinglright", 0xAE: "fi",
    0xAF: "fl", 0xB1: "endash", 0xB2: "dagger", 0xB3: "daggerdbl", 0xB4: "periodcentered", 0xB6: "paragraph",
    0xB7: "bullet", 0xB8: "quotesinglbase", 0xB9: "quotedblbase", 0xBA: "quotedblright",
    0xBB: "guillemotright", 0xBC: "ellipsis", 0xBD: "perthousand", 0xBF: "questiondown", 0xC1: "grave",
    0xC2: "acute", 0xC3: "circumflex", 0xC4: "tilde", 0xC5: "macron", 0xC6: "breve", 0xC7: "dotaccent",
    0xC8: "dieresis", 0xCA: "ring", 0xCB: "cedilla", 0xCD: "hungarumlaut", 0xCE: "ogonek", 0xCF: "caron",
    0xD0: "emdash", 0xE1: "AE", 0xE3: "ordfeminine", 0xE8: "Lslash", 0xE9: "Oslash", 0xEA: "OE",
    0xEB: "ordmasculine", 0xF1: "ae", 0xF5: "dotlessi", 0xF8: "lslash", 0xF9: "oslash", 0xFA: "oe",
    0xFB: "germandbls",
}

SPECIAL_TEXT = {
    "AE": "AE", "ae": "ae", "OE": "OE", "oe": "oe", "fi": "fi", "fl": "fl", "germandbls": "ss",
    "onehalf": "1/2", "onequarter": "1/4", "threequarters": "3/4", "onesuperior": "1", "twosuperior": "2",
    "threesuperior": "3", "trademark": "TM", "copyright": "(C)", "registered": "(R)", "yen": "\\",
    "quoteleft": "'", "quoteright": "'", "quotesinglbase": ",", "quotedblleft": '"', "quotedblright": '"',
    "quotedblbase": '"', "guillemotleft": "<<", "guillemotright": ">>", "guilsinglleft": "<",
    "guilsinglright": ">", "endash": "-", "emdash": "-", "minus": "-", "ellipsis": "...", "bullet": "*",
    "periodcentered": ".", "fraction": "/", "dotlessi": "i", "Lslash": "L", "lslash": "l", "Oslash": "O",
    "oslash": "o", "florin": "f", "multiply": "x", "divide": "/", "brokenbar": "|", "logicalnot": "-",
    "dagger": "+", "daggerdbl": "+", "mu": "u", "ordfeminine": "a", "ordmasculine": "o", "cent": "c",
    "perthousand": "%", "exclamdown": "!", "questiondown": "?", "plusminus": "+-", "degree": "o",
}


def text_of(name, unicode):
    if name in SPECIAL_TEXT:
        return SPECIAL_TEXT[name]
    if unicode < 0x80:
        return chr(unicode)
    base = unicodedata.normalize("NFKD", chr(unicode))[0]
    return base if base.isascii() and base.isalnum() else ""


def code_in(codec, unicode):
    try:
        return chr(unicode).encode(codec)[0]
    except UnicodeEncodeError:
        return 0


def standard_code(name, unicode):
    for code, glyph in STANDARD_UPPER.items():
        if glyph == name:
            return code
    if unicode < 0x80 and unicode not in (0x27, 0x60) and unicode >= 0x20:
        return unicode
    return 0


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    print("// Generated by make_glyph_table.py; do not edit.")
    print("// {name, standard code, MacRoman code, WinAnsi code, text}: %d glyphs." % len(GLYPHS))
    for name in sorted(GLYPHS):
        u = GLYPHS[name]
        mac = code_in("mac_roman", u) if u >= 0x80 or name in ("quotesingle", "grave") else u
        win = code_in("cp1252", u) if u >= 0x20 else 0
        print('{"%s", 0x%02X, 0x%02X, 0x%02X, %s},' % (name, standard_code(name, u), mac, win, c_string(text_of(name, u))))


main()
