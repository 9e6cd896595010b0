#!/usr/bin/env python3
"""Writes the seeds of the spreadsheet and Japanese word processor targets
from the test fixtures; a first byte picks the target's way in (see each
target's comment)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "tests", "fixtures")
sys.path.insert(0, os.path.join(FIXTURES, "office"))
import compound  # noqa: E402


def fixture(folder, name):
    with open(os.path.join(FIXTURES, folder, name), "rb") as f:
        return f.read()


def stream(folder, name, stream_name):
    return dict(compound.read(fixture(folder, name)))[stream_name]


def seed(target, name, data):
    os.makedirs(os.path.join(HERE, target), exist_ok=True)
    with open(os.path.join(HERE, target, name), "wb") as f:
        f.write(data)


def main():
    seed("excel_workbook", "workbook_stream", b"\x01" + stream("office", "workbook.xls", "Workbook"))
    seed("excel_workbook", "excel95_xls", b"\x00" + fixture("office", "excel95.xls"))
    seed("lotus_worksheet", "sample.wk1", fixture("lotus", "sample.wk1"))
    seed("lotus_worksheet", "sample.wk3", fixture("lotus", "sample.wk3"))
    seed("ichitaro_document", "document_stream", b"\x00" + stream("jwp", "sample.jtd", "DocumentText"))
    seed("ichitaro_document", "older_jaw", b"\x01" + fixture("jwp", "older.jaw"))
    seed("ichitaro_document", "sample_jtd", b"\x02" + fixture("jwp", "sample.jtd"))
    seed("oasys_document", "sample_oas", b"\x00" + fixture("jwp", "sample.oas"))
    seed("oasys_document", "sample_oa2", b"\x01" + fixture("jwp", "sample.oa2"))
    seed("oasys_document", "sample_oa3", b"\x03" + fixture("jwp", "sample.oa3"))
    seed("matsu_document", "sample_bun", fixture("jwp", "sample.bun"))


if __name__ == "__main__":
    main()
