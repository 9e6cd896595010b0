#!/usr/bin/env python3
"""Writes the sample archives of this folder: a zip holding an LHA archive
holding a text (two levels deep), and a tar.gz of texts in other kanji
codes. LHA has no writer among Python's modules: the script writes the
stored (-lh0-) form itself."""
import gzip
import io
import os
import struct
import tarfile
import zipfile

os.chdir(os.path.dirname(os.path.abspath(__file__)))
STAMP = (2024, 4, 1, 9, 30, 0)


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def dos_time(year, month, day, hour, minute, second):
    return (hour << 11) | (minute << 5) | (second // 2), ((year - 1980) << 9) | (month << 5) | day


def lha(members):
    """A level-0 LHA archive with every member stored."""
    out = bytearray()
    time, date = dos_time(*STAMP)
    for name, data in members:
        encoded = name.encode("ascii")
        fields = b"-lh0-" + struct.pack("<IIHHBB", len(data), len(data), time, date, 0x20, 0)
        fields += bytes([len(encoded)]) + encoded + struct.pack("<H", crc16(data))
        out += bytes([len(fields), sum(fields) & 0xFF]) + fields + data
    return bytes(out + b"\0")


def text(utf8, code):
    return utf8.encode(code)


memo = "検索のサンプル：書庫の中の書庫にあるテキストです。\n二行目も検索できます。\n"
readme = "この書庫の説明（UTF-8）：検索語はここにもあります。\n"
lzh = lha([("memo.txt", text(memo, "cp932"))])

with zipfile.ZipFile("notes.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in (("memo.lzh", lzh), ("readme.txt", text(readme, "utf-8"))):
        info = zipfile.ZipInfo(name, STAMP)
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data)

logs = [("logs/euc.txt", text("EUC-JPの記録：検索の結果を残します。\n", "euc_jp")),
        ("logs/sjis.txt", text("Shift_JISの記録：検索は速い。\n", "cp932"))]
raw = io.BytesIO()
with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as t:
    for name, data in logs:
        info = tarfile.TarInfo(name)
        info.size = len(data)
        info.mtime = 1711961400
        t.addfile(info, io.BytesIO(data))

with open("logs.tar.gz", "wb") as f:
    f.write(gzip.compress(raw.getvalue(), mtime=0))
