#!/usr/bin/env bash
# Throughput of the vorana command on Office Open XML documents (docx and
# xlsx made from the matcher benchmark's corpus text), against the bare cost
# of inflating their text parts: `unzip -p` of the same parts piped to wc -c,
# in the same run. The documents are made once from 100 MB of corpus text
# and kept in bench/out/zipdoc/made for the next run; copies of them fill
# the folder up to MEGABYTES of documents. The outputs go to files there too.
# Usage: bench/voranaocx/zipdoc_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-100}
vorana=$build/bin/vorana
[ -x "$vorana" ] || { echo "build vorana first: $vorana is missing" >&2; exit 1; }
work=$root/bench/out/zipdoc
made=$work/made
text_megabytes=100

make_documents() {
  rm -rf "$made"
  mkdir -p "$made/docs"
  "$root/bench/matcher/make_corpus.sh" "$made/corpus" "$text_megabytes" >/dev/null
  # Half the corpus files become Word documents (a paragraph per line, its
  # second half in a bold run), half workbooks (a row per line: the line as a
  # shared string, a date, a percentage and a number).
  python3 - "$made/corpus" "$made/docs" <<'PY'
import os
import sys
import zipfile
from xml.sax.saxutils import escape

corpus, docs = sys.argv[1], sys.argv[2]
WORD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="http://'
        'schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>{}</w:body></w:document>')
RUN = '<w:r><w:rPr><w:rFonts w:hint="eastAsia"/>{}</w:rPr><w:t xml:space="preserve">{}</w:t></w:r>'
STYLES = ('<styleSheet><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="10"/>'
          '</cellXfs></styleSheet>')

def lines(path):
    with open(path, "rb") as f:
        return [escape(line.decode("cp932")) for line in f.read().split(b"\r\n") if line]

for number, name in enumerate(sorted(os.listdir(corpus))):
    text = lines(os.path.join(corpus, name))
    stem = os.path.join(docs, os.path.splitext(name)[0])
    if number % 2 == 0:
        body = "".join("<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr>" + RUN.format("", t[: len(t) // 2]) +
                       RUN.format("<w:b/>", t[len(t) // 2:]) + "</w:p>" for t in text)
        with zipfile.ZipFile(stem + ".docx", "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("word/document.xml", WORD.format(body))
        continue
    unique = sorted(set(text))
    index = {t: i for i, t in enumerate(unique)}
    shared = "".join("<si><t>{}</t></si>".format(t) for t in unique)
    rows = "".join(
        '<row r="{0}"><c r="A{0}" t="s"><v>{1}</v></c><c r="B{0}" s="1"><v>{2}</v></c>'
        '<c r="C{0}" s="2"><v>0.{3:04d}</v></c><c r="D{0}"><v>{0}.5</v></c></row>'.format(
            r + 1, index[t], 40000 + r % 3000, r % 10000) for r, t in enumerate(text))
    with zipfile.ZipFile(stem + ".xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="一覧"/></sheets></workbook>')
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/sharedStrings.xml", '<sst uniqueCount="{}">{}</sst>'.format(len(unique), shared))
        z.writestr("xl/worksheets/sheet1.xml", "<worksheet><sheetData>{}</sheetData></worksheet>".format(rows))
PY
  rm -rf "$made/corpus"
  touch "$made/complete"
}
[ -e "$made/complete" ] || make_documents

rm -rf "$work/docs"
mkdir "$work/docs"
total=0
copy=0
made_bytes=$(du -cb "$made"/docs/* | tail -1 | cut -f1)
while [ "$total" -lt $((megabytes * 1048576)) ]; do
  for f in "$made"/docs/*; do cp "$f" "$work/docs/c$copy-${f##*/}"; done
  total=$((total + made_bytes))
  copy=$((copy + 1))
done
files=("$work"/docs/*)
cat "${files[@]}" >"$work/warm.bin"  # both read from the page cache
rm "$work/warm.bin"
inflate() {
  for f in "${files[@]}"; do
    case $f in
      *.docx) unzip -p "$f" word/document.xml ;;
      *.xlsx) unzip -p "$f" xl/sharedStrings.xml xl/styles.xml xl/workbook.xml 'xl/worksheets/sheet*.xml' ;;
    esac
  done | wc -c > "$work/inflated.count"
}
convert() { "$vorana" --sjis "${files[@]}" > "$work/converted.txt"; }

TIMEFORMAT='%R %U %S'
measure() { { time "$@" 2>/dev/null; } 2>&1 | awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }'; }
read -r unzip_wall unzip_cpu < <(measure inflate)
read -r vorana_wall vorana_cpu < <(measure convert)

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
printf 'documents: %d files, %s MB; XML inflated: %s MB; vorana text: %s MB\n' "${#files[@]}" \
  "$(mb "$(cat "${files[@]}" | wc -c)")" "$(mb "$(cat "$work/inflated.count")")" \
  "$(mb "$(stat -c %s "$work/converted.txt")")"
printf '%-22s %8s %8s\n' run wall_s cpu_s
printf '%-22s %8s %8s\n' 'unzip -p | wc -c' "$unzip_wall" "$unzip_cpu"
printf '%-22s %8s %8s\n' vorana "$vorana_wall" "$vorana_cpu"
printf 'ratio vorana/unzip: wall %s, cpu %s\n' \
  "$(awk -v a="$vorana_wall" -v b="$unzip_wall" 'BEGIN { printf "%.2f", a / b }')" \
  "$(awk -v a="$vorana_cpu" -v b="$unzip_cpu" 'BEGIN { printf "%.2f", a / b }')"
