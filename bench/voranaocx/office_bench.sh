#!/usr/bin/env bash
# Throughput of vorana over a folder of Word and PowerPoint files, against
# catdoc over the same Word files, in the same run. LibreOffice makes one
# .doc and one .ppt from the matcher benchmark's corpus text; copies of them
# fill the folder up to MEGABYTES.
# Usage: bench/voranaocx/office_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# LibreOffice is too large for every test run to install: the benchmark
# installs it when asked for.
"$root/scripts/ensure-packages.sh" "$here/office_packages.txt"
"$root/bench/matcher/make_corpus.sh" "$work/corpus" 1 >/dev/null
cat "$work"/corpus/* | head -c 1000000 | iconv -f CP932 -t UTF-8 -c > "$work/text.txt"
python3 "$here/make_office_docs.py" "$work/text.txt" "$work"
for source in doc.fodt:'doc:MS Word 97' ppt.fodp:'ppt:MS PowerPoint 97'; do
  soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to "${source#*:}" \
    --outdir "$work" "$work/${source%%:*}" >/dev/null 2>&1
done

mkdir "$work/docs"
total=0
n=0
while [ "$total" -lt $((megabytes * 1048576)) ]; do
  cp "$work/doc.doc" "$work/docs/d$n.doc"
  cp "$work/ppt.ppt" "$work/docs/p$n.ppt"
  total=$((total + $(stat -c %s "$work/doc.doc") + $(stat -c %s "$work/ppt.ppt")))
  n=$((n + 1))
done
cat "$work"/docs/* >/dev/null  # both tools read from the page cache

seconds() {
  local output=$1 start end
  shift
  start=$(date +%s.%N)
  "$@" >"$output"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
megabytes_of() { du -cb "$@" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }'; }

doc_mb=$(megabytes_of "$work"/docs/*.doc)
all_mb=$(megabytes_of "$work"/docs/*)
ours_doc=$(seconds "$work/vorana-doc.txt" "$build/bin/vorana" --sjis "$work"/docs/*.doc)
catdoc_doc=$(seconds "$work/catdoc-doc.txt" catdoc -w -d utf-8 "$work"/docs/*.doc)
ours_all=$(seconds "$work/vorana-all.txt" "$build/bin/vorana" --sjis "$work"/docs/*)

printf '%-22s %8s %9s %8s %12s\n' run files_MB seconds MB/s output_bytes
row() { printf '%-22s %8s %9s %8.1f %12s\n' "$1" "$2" "$3" "$(awk -v m="$2" -v s="$3" 'BEGIN { print (s > 0 ? m / s : 0) }')" "$(stat -c %s "$4")"; }
row "vorana .doc" "$doc_mb" "$ours_doc" "$work/vorana-doc.txt"
row "catdoc .doc" "$doc_mb" "$catdoc_doc" "$work/catdoc-doc.txt"
row "vorana .doc+.ppt" "$all_mb" "$ours_all" "$work/vorana-all.txt"
