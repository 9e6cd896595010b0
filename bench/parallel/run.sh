#!/usr/bin/env bash
# Dives on every core against the same dives on one and against the peers,
# in one run, output to files:
#  1. the matcher corpus (200 MB Shift_JIS, bench/matcher/make_corpus.sh), a
#     rare (稟議書) and a dense (検索) keyword: kelpra-cli on all cores
#     against ripgrep with all its threads on a UTF-8 copy (rg -n), and
#     kelpra-cli -j 1 held to one core (taskset -c 0) against GNU grep -rnF
#     held there too;
#  2. a folder of PDFs (default: the Japanese PDFs of texlive-lang-japanese
#     unpacked under /work/real): kelpra-cli on all cores against kelpra-cli
#     -j 1 on one core, and against ugrep running pdftotext as a filter.
# Every run prints its hit lines to a file; times are the best of RUNS
# (default 3) wall-clock runs; peak memory from /usr/bin/time. Each PDF run
# gets an empty cache folder, so no run reads another's converted texts.
#   bench/parallel/run.sh [PDF folder]     (results in build/bench-parallel.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
corpus=/tmp/kelpra-matcher-corpus
utf8=/tmp/kelpra-matcher-corpus-utf8
pdfs=${1:-/work/real/texlive-lang-japanese}
runs=${RUNS:-3}
results=$root/build/bench-parallel.txt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

[ -f "$corpus/part0000.txt" ] || "$root/bench/matcher/make_corpus.sh" "$corpus" >&2
if [ ! -f "$utf8/.complete" ]; then
  mkdir -p "$utf8"
  for f in "$corpus"/*.txt; do iconv -f CP932 -t UTF-8 "$f" >"$utf8/$(basename "$f")"; done
  touch "$utf8/.complete"
fi
cat "$corpus"/*.txt "$utf8"/*.txt >/dev/null  # warm the page cache

# best NAME COMMAND...: "lines wall peak_MB" of the fastest of RUNS runs,
# its output in $out/NAME.
best() {
  local name=$1 best="" peak="" wall
  shift
  for ((run = 0; run < runs; ++run)); do
    export XDG_CACHE_HOME="$out/cache-$name-$run"
    /usr/bin/time -f '%e %M' -o "$out/time" "$@" >"$out/$name" 2>/dev/null || true
    read -r wall kb <"$out/time"
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$wall peak=$kb; fi
  done
  printf '%s %s %s\n' "$(wc -l <"$out/$name")" "$best" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
}
row() {  # label lines wall peak reference_wall
  printf '%-44s %10s %8s %8s %8.2f\n' "$1" "$2" "$3" "$4" "$(awk -v a="$3" -v b="$5" 'BEGIN { print a / b }')"
}
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

{
  echo "cores usable: $(nproc); best of $runs runs, hit lines printed to files"
  printf '%-44s %10s %8s %8s %8s\n' run hit_lines wall peak_MB ratio
  for keyword in 稟議書 検索; do
    read -r rl rw rp < <(best rg rg -n -F --no-ignore -uuu "$keyword" "$utf8")
    read -r kl kw kp < <(best cli "$cli" --max-lines 100000000 -K:"$keyword" "-F:*.txt" -P:"$corpus" -S1)
    row "rg -n, all threads, $keyword" "$rl" "$rw" "$rp" "$rw"
    row "kelpra-cli, all cores, $keyword (/rg)" "$kl" "$kw" "$kp" "$rw"
    read -r gl gw gp < <(best grep taskset -c 0 env LC_ALL=C grep -rnF "$(sjis "$keyword")" "$corpus")
    read -r ol ow op < <(best one taskset -c 0 "$cli" -j 1 --max-lines 100000000 -K:"$keyword" "-F:*.txt" -P:"$corpus" -S1)
    row "grep -rnF, one core, $keyword" "$gl" "$gw" "$gp" "$gw"
    row "kelpra-cli -j 1, one core, $keyword (/grep)" "$ol" "$ow" "$op" "$gw"
  done
  if [ -d "$pdfs" ]; then
    count=$(find "$pdfs" -name '*.pdf' | wc -l)
    size=$(find "$pdfs" -name '*.pdf' -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f", s / 1048576 }')
    echo
    echo "PDFs: $count files, $size MB in $pdfs, keyword 日本語"
    read -r ul uw up < <(best ugrep ugrep -r -n --filter='pdf:pdftotext -enc UTF-8 % -' --include='*.pdf' 日本語 "$pdfs")
    read -r sl sw sp < <(best pdf1 taskset -c 0 "$cli" -j 1 --max-lines 100000000 -K:日本語 "-F:*.pdf" -P:"$pdfs" -S1)
    read -r al aw ap < <(best pdfall "$cli" --max-lines 100000000 -K:日本語 "-F:*.pdf" -P:"$pdfs" -S1)
    row "ugrep + pdftotext filters" "$ul" "$uw" "$up" "$uw"
    row "kelpra-cli -j 1, one core (/ugrep)" "$sl" "$sw" "$sp" "$uw"
    row "kelpra-cli, all cores (/ugrep)" "$al" "$aw" "$ap" "$uw"
    printf 'speedup all cores over one core: %.2f (goal %.1f)\n' "$(awk -v a="$sw" -v b="$aw" 'BEGIN { print a / b }')" \
      "$(awk -v c="$(nproc)" 'BEGIN { print 0.6 * (c < 8 ? c : 8) }')"
  fi
} | tee "$results"
