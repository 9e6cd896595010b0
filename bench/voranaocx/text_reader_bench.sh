#!/usr/bin/env bash
# Throughput of the vorana command on large texts in each Japanese code and
# on a large web page, against iconv doing the bare code conversion.
# Usage: bench/voranaocx/text_reader_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-64}
vorana=$build/bin/vorana
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

line='日本語の全文検索ツールで探せるサンプルです。カタカナ、ひらがな、漢字とASCII text 12345.'
# Whole lines only, so that every code can hold the text.
repeat() { awk -v text="$1" -v bytes=$((megabytes * 1024 * 1024)) \
  'BEGIN { n = int(bytes / (length(text) + 1)); for (i = 0; i < n; i++) print text }'; }
repeat "$line" > "$work/utf8.txt"
iconv -f UTF-8 -t CP932 "$work/utf8.txt" > "$work/sjis.txt"
iconv -f UTF-8 -t EUC-JP "$work/utf8.txt" > "$work/euc.txt"
iconv -f UTF-8 -t ISO-2022-JP "$work/utf8.txt" > "$work/jis.txt"
{
  echo '<html><body>'
  repeat "<p>$line <b>&amp;</b></p><table><tr><td>a</td><td>b</td></tr></table>"
  echo '</body></html>'
} > "$work/page.html"

# Best wall time of three runs, output to a file as a reader of the text
# would keep it; the best of a few runs stands against other work on the
# machine.
seconds() {
  local best="" start end
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" > "$work/out"
    end=$(date +%s.%N)
    best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; if (best != "" && best < t) t = best; printf "%.3f", t }')
  done
  echo "$best"
}

printf '%-10s %8s %10s %10s %8s\n' input MB vorana_s iconv_s ratio
for kind in sjis euc jis utf8; do
  file=$work/$kind.txt
  case $kind in sjis) from=CP932 ;; euc) from=EUC-JP ;; jis) from=ISO-2022-JP ;; utf8) from=UTF-8 ;; esac
  size=$(($(stat -c %s "$file") / 1048576))
  ours=$(seconds "$vorana" --sjis "$file")
  theirs=$(seconds iconv -f "$from" -t CP932 "$file")
  printf '%-10s %8d %10.3f %10.3f %8.2f\n' "$kind" "$size" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
done
size=$(($(stat -c %s "$work/page.html") / 1048576))
printf '%-10s %8d %10.3f %10s %8s\n' html "$size" "$(seconds "$vorana" --sjis "$work/page.html")" - -
