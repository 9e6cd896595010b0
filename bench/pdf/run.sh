#!/usr/bin/env bash
# The PDF converter against pdftotext over about 200 MB of Japanese PDFs, in
# the same run: time of each tool (wall clock and CPU, since the machine is
# shared), the speed ratios, peak memory, the slowest file, and per file how
# many of pdftotext's Japanese character bigrams vorana's text holds.
#   bench/pdf/run.sh [BUILD_DIR] [MEGABYTES] [FILES]
# Defaults: build, 200 MB in 20 files.
#
# The corpus: LibreOffice lays out 8 documents of 400 KB of the matcher
# benchmark's corpus text each (about 60 pages apiece; layout is the slow
# part, minutes per document on a busy machine). qpdf then joins copies of
# their pages into FILES documents of MEGABYTES/FILES MB, thousands of pages
# each, each file starting at another source. Every copy comes from a link of its own name, so that qpdf copies the
# objects instead of sharing them between the copies (vorana reads a content
# stream that several pages share once, pdftotext once per page). All of it
# is kept in bench/out/pdf-corpus/ (ignored by git) and only what is missing
# is made again. Results go to results.txt in the run's folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=${1:-$root/build}
megabytes=${2:-200}
files=${3:-20}
sources=8
kilobytes=400
cache=$root/bench/out/pdf-corpus
made=$cache/sources
corpus=$cache/${megabytes}mb-${files}files
run=$root/bench/out/pdf-run
mkdir -p "$made/text" "$made/pdf" "$corpus" "$run"

if [ ! -f "$made/pdf/ready" ]; then
  "$root/bench/matcher/make_corpus.sh" "$made/corpus" $(( (sources * kilobytes + 1023) / 1024 + 1 )) >/dev/null
  cat "$made"/corpus/* | iconv -f CP932 -t UTF-8 | tr -d '\r' > "$made/all.txt"
  split -C "${kilobytes}k" -d -a 3 --additional-suffix=.txt "$made/all.txt" "$made/text/doc"
  ls "$made"/text/doc*.txt | tail -n +$((sources + 1)) | xargs -r rm -f
  soffice --headless -env:UserInstallation=file://$made/profile --infilter="Text (encoded):UTF8,LF,IPAMincho,ja" \
    --convert-to pdf:writer_pdf_Export --outdir "$made/pdf" "$made"/text/*.txt >/dev/null 2>&1
  touch "$made/pdf/ready"
fi

if [ ! -f "$corpus/ready" ]; then
  made_pdfs=("$made"/pdf/*.pdf)
  source_bytes=$(du -cb "${made_pdfs[@]}" | tail -1 | cut -f1)
  # Rounds of all sources per file, so that the files add up to the size asked for.
  rounds=$(( (megabytes * 1048576 / files + source_bytes / 2) / source_bytes ))
  [ "$rounds" -ge 1 ] || rounds=1
  links=$cache/links
  mkdir -p "$links"
  pages=()
  for ((r = 0; r < rounds; ++r)); do
    for f in "${made_pdfs[@]}"; do
      link=$links/$(basename "$f" .pdf)-$r.pdf
      ln -sf "$f" "$link"
      pages+=("$link")
    done
  done
  # Each file starts at another source, so that no two files are alike.
  for ((n = 0; n < files; ++n)); do
    start=$(( n % ${#pages[@]} ))
    qpdf --empty --pages "${pages[@]:start}" "${pages[@]:0:start}" -- "$corpus/joined$(printf %03d $n).pdf"
  done
  touch "$corpus/ready"
fi

pdfs=("$corpus"/*.pdf)
rm -f "$run"/*.txt
# Runs a command with its output to a file; appends its wall clock, user
# and system seconds and peak kilobytes to a times file.
measure() {
  local times=$1 output=$2
  shift 2
  /usr/bin/time -f "%e %U %S %M" -o "$run/time" "$@" > "$output" || true
  tail -n 1 "$run/time" >> "$times"
}
totals() { awk '{ w += $1; c += $2 + $3; if ($4 > m) m = $4 } END { printf "%.2f %.2f %d", w, c, m }' "$1"; }
: > "$run/vorana.times"
: > "$run/pdftotext.times"
slowest=""
slowest_s=0
for f in "${pdfs[@]}"; do
  out=$run/$(basename "$f")
  measure "$run/vorana.times" "$out.vorana.txt" "$build/bin/vorana" "$f"
  measure "$run/pdftotext.times" "$out.pdftotext.txt" pdftotext -enc UTF-8 "$f" -
  wall=$(tail -n 1 "$run/vorana.times" | cut -d' ' -f1)
  if [ "$(echo "$wall > $slowest_s" | bc)" = 1 ]; then slowest=$(basename "$f"); slowest_s=$wall; fi
done
read -r v_wall v_cpu v_rss <<< "$(totals "$run/vorana.times")"
read -r p_wall p_cpu p_rss <<< "$(totals "$run/pdftotext.times")"
size=$(du -cb "${pdfs[@]}" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }')
page_count=$(pdfinfo "${pdfs[0]}" | awk '/^Pages:/ { print $2 }')
{
  echo "PDFs: ${#pdfs[@]} files, $size MB, $page_count pages each (joined from $sources LibreOffice documents)"
  echo "vorana:    wall $v_wall s, CPU $v_cpu s, peak $((v_rss / 1024)) MB"
  echo "pdftotext: wall $p_wall s, CPU $p_cpu s, peak $((p_rss / 1024)) MB"
  echo "speed ratio, pdftotext time / vorana time: wall $(echo "scale=2; $p_wall / $v_wall" | bc)," \
       "CPU $(echo "scale=2; $p_cpu / $v_cpu" | bc)"
  echo "slowest file for vorana: $slowest ($slowest_s s wall)"
  python3 "$here/bigrams.py" "$run"
} | tee "$run/results.txt"
