#!/usr/bin/env bash
# vorana against pdftotext over the real Japanese PDFs Debian ships (the
# documentation of texlive-lang-japanese and debian-edu-doc-ja's manual:
# pLaTeX/dvipdfmx, upLaTeX, LuaTeX-ja and XeTeX output), in the same run:
#  - the time of each tool over every file, one process a file (wall clock
#    and CPU seconds, since the machine is shared), and the speed ratio;
#  - the share of pdftotext's Japanese character pairs vorana's text holds,
#    as they are and NFKC-folded (bigrams.py);
#  - the share of words sampled from pdftotext's lines (sample_words.py)
#    that a kelpra-cli search of their file finds.
#   bench/pdf/real_tex.sh [BUILD_DIR] [WORDS_PER_FILE]
# The packages are downloaded and unpacked once into bench/out/real-pdf/
# (ignored by git). Results go to bench/out/real-pdf/results.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=${1:-$root/build}
per_file=${2:-20}
cache=$root/bench/out/real-pdf
mkdir -p "$cache/debs" "$cache/files"
for package in texlive-lang-japanese debian-edu-doc-ja; do
  if ! ls "$cache/debs/${package}"_*.deb >/dev/null 2>&1; then
    (cd "$cache/debs" && apt-get download "$package" >/dev/null)
    dpkg-deb -x "$cache/debs/${package}"_*.deb "$cache/unpacked"
  fi
done
# Flat names (folder_file.pdf): several packages ship a file of the same name.
find "$cache/unpacked" -name '*.pdf' | sort | while read -r pdf; do
  flat=$(echo "${pdf#"$cache/unpacked/"}" | tr '/' '_')
  [ -e "$cache/files/$flat" ] || cp "$pdf" "$cache/files/$flat"
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat "$cache"/files/*.pdf >/dev/null  # both tools read from the page cache

# CPU and wall seconds of a loop running one tool on every file.
measure() {
  local label=$1 command=$2
  /usr/bin/time -f "$label %e %U %S" bash -c '
    for pdf in "$0"/*.pdf; do
      name=$(basename "$pdf" .pdf)
      '"$command"'
    done' "$cache/files" 2>>"$out/times.txt"
}
measure vorana "\"$build/bin/vorana\" \"\$pdf\" > \"$out/\$name.vorana.txt\" 2>/dev/null || true"
measure pdftotext "pdftotext -enc UTF-8 \"\$pdf\" \"$out/\$name.pdftotext.txt\" 2>/dev/null || true"

{
  echo "files: $(ls "$cache"/files/*.pdf | wc -l), $(du -cb "$cache"/files/*.pdf | tail -1 | awk '{ printf "%.1f MB", $1 / 1048576 }')"
  awk '{ printf "%-10s wall %6.2f s  cpu %6.2f s\n", $1, $2, $3 + $4; wall[NR] = $2; cpu[NR] = $3 + $4 }
       END { printf "pdftotext / vorana: wall %.2f, cpu %.2f\n", wall[2] / wall[1], cpu[2] / cpu[1] }' "$out/times.txt"
  python3 "$here/bigrams.py" "$out" | tail -2

  # Each sampled word searched in its own file by kelpra-cli.
  home=$out/home
  mkdir -p "$home"
  python3 "$here/sample_words.py" "$out" "$per_file" > "$out/words.txt"
  found=0
  total=0
  : > "$out/missed.txt"
  while IFS=$'\t' read -r name word; do
    total=$((total + 1))
    # Not a pipe: under pipefail, kelpra-cli stopped by SIGPIPE once grep has
    # its line would count as a miss.
    if grep -q . < <(XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
         "$build/bin/kelpra-cli" "-K:$word" "$cache/files/$name.pdf" 2>/dev/null); then
      found=$((found + 1))
    else
      printf '%s\t%s\n' "$name" "$word" >> "$out/missed.txt"
    fi
  done < "$out/words.txt"
  awk -v f="$found" -v t="$total" 'BEGIN { printf "sampled words found by kelpra-cli: %d of %d (%.1f %%)\n", f, t, 100 * f / t }'
  echo "missed words by file:"
  cut -f1 "$out/missed.txt" | sort | uniq -c | sort -rn | head -15
  echo "first missed words:"
  head -40 "$out/missed.txt"
} | tee "$cache/results.txt"
