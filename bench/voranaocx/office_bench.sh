#!/usr/bin/env bash
# Throughput of vorana over a folder of Word and PowerPoint files, against
# catdoc over the same Word files, in the same run (catppt prints nothing
# for the PowerPoint files LibreOffice writes, so the .ppt rows have no
# peer). LibreOffice makes a few big .doc and .ppt files from the matcher
# benchmark's corpus text once: they stay in bench/out/office/made for the
# next run (remove that folder to remake them). Copies of them fill the folder up to MEGABYTES. Every tool writes its text
# to a file; CPU seconds are printed beside wall-clock seconds because the
# machine may be shared, and the lines holding the corpus's rare keyword are
# counted in each output to show that the tools read the same text.
# Usage: bench/voranaocx/office_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-100}
vorana=$build/bin/vorana
[ -x "$vorana" ] || { echo "build vorana first: $vorana is missing" >&2; exit 1; }
work=$root/bench/out/office
made=$work/made
sources=2             # documents of each kind
megabytes_a_source=4  # corpus text in each

make_documents() {
  # LibreOffice is too large for every test run to install: the benchmark
  # installs it when asked for.
  "$root/scripts/ensure-packages.sh" "$here/office_packages.txt"
  rm -rf "$made"
  mkdir -p "$made"
  "$root/bench/matcher/make_corpus.sh" "$made/corpus" $((sources * megabytes_a_source)) >/dev/null
  local parts=("$made"/corpus/*) n
  for ((n = 0; n < sources; n++)); do
    local folder=$made/$n
    mkdir "$folder"
    cat "${parts[@]:n * megabytes_a_source:megabytes_a_source}" | iconv -f CP932 -t UTF-8 -c >"$folder/text.txt"
    python3 "$here/make_office_docs.py" "$folder/text.txt" "$folder"
    for source in doc.fodt:'doc:MS Word 97' ppt.fodp:'ppt:MS PowerPoint 97'; do
      soffice --headless "-env:UserInstallation=file://$made/profile" --convert-to "${source#*:}" \
        --outdir "$folder" "$folder/${source%%:*}" >/dev/null 2>&1
    done
    [ -s "$folder/doc.doc" ] && [ -s "$folder/ppt.ppt" ] || { echo "LibreOffice made no document in $folder" >&2; exit 1; }
  done
  touch "$made/complete"
}
[ -e "$made/complete" ] || make_documents

rm -rf "$work/docs"
mkdir "$work/docs"
total=0
copy=0
while [ "$total" -lt $((megabytes * 1048576)) ]; do
  for ((n = 0; n < sources; n++)); do
    cp "$made/$n/doc.doc" "$work/docs/d$copy-$n.doc"
    cp "$made/$n/ppt.ppt" "$work/docs/p$copy-$n.ppt"
    total=$((total + $(stat -c %s "$made/$n/doc.doc") + $(stat -c %s "$made/$n/ppt.ppt")))
  done
  copy=$((copy + 1))
done
cat "$work"/docs/* >"$work/warm.bin"  # every tool reads from the page cache
rm "$work/warm.bin"

TIMEFORMAT='%R %U %S'
measure() {  # OUTPUT COMMAND...: prints wall and CPU seconds
  local output=$1
  shift
  { time "$@" >"$output" 2>"$output.err"; } 2>&1 | awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }'
}
megabytes_of() { du -cb "$@" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }'; }
keyword_sjis=$(printf '稟議書' | iconv -f UTF-8 -t CP932)
hits() { grep -a -c "$1" "$2" || true; }

printf '%-18s %5s %8s %7s %7s %7s %12s %6s\n' run files MB wall_s cpu_s MB/cpu_s output_bytes hits
row() {  # NAME KEYWORD OUTPUT MEGABYTES FILE_COUNT COMMAND...
  local name=$1 keyword=$2 output=$3 mb=$4 files=$5 wall cpu
  shift 5
  read -r wall cpu < <(measure "$output" "$@")
  printf '%-18s %5s %8s %7s %7s %7.1f %12s %6s\n' "$name" "$files" "$mb" "$wall" "$cpu" \
    "$(awk -v m="$mb" -v s="$cpu" 'BEGIN { print (s > 0 ? m / s : 0) }')" "$(stat -c %s "$output")" \
    "$(hits "$keyword" "$output")"
}
docs=("$work"/docs/*.doc)
ppts=("$work"/docs/*.ppt)
doc_mb=$(megabytes_of "${docs[@]}")
ppt_mb=$(megabytes_of "${ppts[@]}")
all_mb=$(megabytes_of "${docs[@]}" "${ppts[@]}")
row "vorana .doc" "$keyword_sjis" "$work/vorana-doc.txt" "$doc_mb" ${#docs[@]} "$vorana" --sjis "${docs[@]}"
row "catdoc .doc" 稟議書 "$work/catdoc-doc.txt" "$doc_mb" ${#docs[@]} catdoc -w -d utf-8 "${docs[@]}"
row "vorana .ppt" "$keyword_sjis" "$work/vorana-ppt.txt" "$ppt_mb" ${#ppts[@]} "$vorana" --sjis "${ppts[@]}"
row "vorana .doc+.ppt" "$keyword_sjis" "$work/vorana-all.txt" "$all_mb" $((${#docs[@]} + ${#ppts[@]})) \
  "$vorana" --sjis "${docs[@]}" "${ppts[@]}"
