#!/usr/bin/env bash
# Throughput of vorana over a folder of Excel 97 workbooks, against xls2csv
# (catdoc) over the same files, in the same run. LibreOffice makes one .xls
# from the matcher benchmark's corpus text; copies of it fill the folder up
# to MEGABYTES. Both tools write their text to files.
# Usage: bench/voranaocx/excel_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/ensure-packages.sh" "$here/office_packages.txt"
"$root/bench/matcher/make_corpus.sh" "$work/corpus" 1 >/dev/null
cat "$work"/corpus/* | head -c 2000000 | iconv -f CP932 -t UTF-8 -c > "$work/text.txt"
python3 "$here/make_workbook.py" "$work/text.txt" "$work"
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to 'xls:MS Excel 97' \
  --outdir "$work" "$work/book.fods" >/dev/null 2>&1

mkdir "$work/books"
total=0
n=0
size=$(stat -c %s "$work/book.xls")
while [ "$total" -lt $((megabytes * 1048576)) ]; do
  cp "$work/book.xls" "$work/books/b$n.xls"
  total=$((total + size))
  n=$((n + 1))
done
cat "$work"/books/* >/dev/null  # both tools read from the page cache

seconds() {
  local output=$1 start end
  shift
  start=$(date +%s.%N)
  "$@" >"$output"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

mb=$(du -cb "$work"/books/* | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }')
ours=$(seconds "$work/vorana.txt" "$build/bin/vorana" --sjis "$work"/books/*)
theirs=$(seconds "$work/xls2csv.txt" xls2csv -d utf-8 "$work"/books/*)

printf '%-10s %6s %8s %9s %8s %12s\n' run files files_MB seconds MB/s output_bytes
row() { printf '%-10s %6s %8s %9s %8.1f %12s\n' "$1" "$n" "$mb" "$2" "$(awk -v m="$mb" -v s="$2" 'BEGIN { print (s > 0 ? m / s : 0) }')" "$(stat -c %s "$3")"; }
row vorana "$ours" "$work/vorana.txt"
row xls2csv "$theirs" "$work/xls2csv.txt"
