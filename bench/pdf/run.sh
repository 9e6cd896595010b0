#!/usr/bin/env bash
# The PDF converter against pdftotext over Japanese PDFs that LibreOffice
# makes from the matcher benchmark's corpus text, in the same run: total
# time of each tool, the speed ratio, and per file how many of pdftotext's
# Japanese character bigrams vorana's text holds.
#   bench/pdf/run.sh [BUILD_DIR] [FILES] [KILOBYTES_OF_TEXT_PER_FILE]
# Defaults: build, 8 files of 400 KB of text each. The PDFs are kept in
# /tmp/kelpra-pdf-bench (made once per size); results go to results.txt there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=${1:-$root/build}
files=${2:-8}
kilobytes=${3:-400}
work=/tmp/kelpra-pdf-bench/${files}x${kilobytes}k
mkdir -p "$work/text" "$work/pdf" "$work/out"

if [ ! -f "$work/pdf/ready" ]; then
  "$root/bench/matcher/make_corpus.sh" "$work/corpus" $(( (files * kilobytes + 1023) / 1024 + 1 )) >/dev/null
  cat "$work"/corpus/* | iconv -f CP932 -t UTF-8 | tr -d '\r' > "$work/all.txt"
  split -C "${kilobytes}k" -d -a 3 --additional-suffix=.txt "$work/all.txt" "$work/text/doc"
  ls "$work"/text/doc*.txt | tail -n +$((files + 1)) | xargs -r rm -f
  soffice --headless -env:UserInstallation=file://$work/profile --infilter="Text (encoded):UTF8,LF,IPAMincho,ja" \
    --convert-to pdf:writer_pdf_Export --outdir "$work/pdf" "$work"/text/*.txt >/dev/null 2>&1
  touch "$work/pdf/ready"
fi

pdfs=("$work"/pdf/*.pdf)
now() { date +%s.%N; }
vorana_s=0
pdftotext_s=0
slowest=""
slowest_s=0
for f in "${pdfs[@]}"; do
  out=$work/out/$(basename "$f")
  t0=$(now)
  "$build/bin/vorana" "$f" > "$out.vorana.txt" || true
  t1=$(now)
  pdftotext -enc UTF-8 "$f" "$out.pdftotext.txt"
  t2=$(now)
  v=$(echo "$t1 - $t0" | bc)
  vorana_s=$(echo "$vorana_s + $v" | bc)
  pdftotext_s=$(echo "$pdftotext_s + $t2 - $t1" | bc)
  if [ "$(echo "$v > $slowest_s" | bc)" = 1 ]; then slowest=$(basename "$f"); slowest_s=$v; fi
done
megabytes=$(du -cb "${pdfs[@]}" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }')
{
  echo "PDFs: ${#pdfs[@]} files, $megabytes MB (LibreOffice from $kilobytes KB of text each)"
  echo "vorana:    $vorana_s s"
  echo "pdftotext: $pdftotext_s s"
  echo "speed ratio (pdftotext time / vorana time): $(echo "scale=2; $pdftotext_s / $vorana_s" | bc)"
  echo "slowest file for vorana: $slowest ($slowest_s s)"
  python3 "$here/bigrams.py" "$work/out"
} | tee "$work/results.txt"
