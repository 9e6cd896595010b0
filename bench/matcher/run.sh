#!/usr/bin/env bash
# Times keyword search over the matcher corpus, in one run: for a rare
# Japanese keyword, a rare ASCII keyword (case folded) and a common Japanese
# word, a whole kelpra-cli dive, GNU grep -rnF and ripgrep (rg -n -E sjis,
# which decodes Shift_JIS itself), each printing its hit lines to a file (GNU
# grep stops at the first match when its output is /dev/null), and the
# matcher alone (matcher_scan). Hit line counts are compared; times are the
# best of RUNS (default 5) wall-clock runs with the page cache warm, with the
# CPU time of that run (on a busy machine the fairer figure), ratios against
# grep; the peak memory of the common word's dive with and without -o. Then
# expression dives ("A && B" with two Japanese keywords, "A || B || C")
# against the plain dive of their longest keyword and grep -F -e ... -e ...
#   bench/matcher/run.sh [corpus folder]   (default /tmp/kelpra-matcher-corpus)
# KELPRA_CLI and KELPRA_MATCHER_BUILD name another kelpra-cli (none: skip it)
# and another build folder for matcher_scan; RUNS the number of runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
corpus=${1:-/tmp/kelpra-matcher-corpus}
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
scan_build=${KELPRA_MATCHER_BUILD:-$root/build/bench-matcher}
runs=${RUNS:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# A corpus made before the rare lines were added is made again.
if ! LC_ALL=C grep -qF "$(sjis 稟議書)" "$corpus/part0000.txt" 2>/dev/null; then "$here/make_corpus.sh" "$corpus"; fi
cmake -S "$here" -B "$scan_build" -G Ninja >/dev/null
cmake --build "$scan_build" >/dev/null
scan="$scan_build/matcher_scan"
cat "$corpus"/*.txt >/dev/null  # warm the page cache

# Whether this kelpra-cli runs keyword dives: one hit in a one-file folder.
cli_dives() {
  [ -x "$cli" ] || return 1
  local probe
  probe=$(mktemp -d)
  printf 'probe\n' >"$probe/probe.txt"
  local lines
  lines=$("$cli" -K:probe "-F:*.txt" -P:"$probe" -S1 2>/dev/null | wc -l) || true
  rm -rf "$probe"
  [ "$lines" = 1 ]
}

# best_of FILE COMMAND...: runs COMMAND RUNS times with its output in FILE;
# prints "lines wall cpu" for the run with the shortest wall-clock time
# (lines: of FILE, or the hit_lines of matcher_scan's summary in it; cpu:
# user + system seconds of all its processes).
best_of() {
  local file=$1 best="" best_cpu="" timing wall cpu
  shift
  for ((run = 0; run < runs; ++run)); do
    timing=$( { TIMEFORMAT='%R %U %S'; time "$@" >"$file" 2>/dev/null; } 2>&1 )
    read -r wall user system <<<"$timing"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$wall best_cpu=$cpu
    fi
  done
  local lines
  lines=$(sed -n 's/^hit_lines=\([0-9]*\).*/\1/p' "$file")
  printf '%s %s %s\n' "${lines:-$(wc -l <"$file")}" "$best" "$best_cpu"
}

# Each prints the hit lines as it would to a terminal: keyword in UTF-8,
# case folding flag (-i or empty).
run_cli() { "$cli" --max-lines 100000000 -K:"$1" "-F:*.txt" -P:"$corpus" -S1; }
run_grep() { LC_ALL=C grep -rnF $2 "$(sjis "$1")" "$corpus"; }
run_rg() { rg -n -E sjis -F $2 --no-ignore -uuu "$1" "$corpus"; }
run_scan() { "$scan" "$1" "$corpus" "$3"; }

have_cli=0
if cli_dives; then have_cli=1; else echo "note: $cli runs no keyword dives yet; timing the matcher alone" >&2; fi

printf 'best of %s runs, output to files\n' "$runs"
printf '%-8s %-12s %10s %8s %8s %8s %8s\n' keyword tool hit_lines wall cpu wall/grep cpu/grep
status=0
# keyword, grep's and rg's case flag, matcher_scan's search attributes
# (those of kelpra-cli's default method: Japanese, case folded).
for row in "稟議書||110000000" "kelpra|-i|110000000" "検索||110000000"; do
  IFS='|' read -r keyword fold attributes <<<"$row"
  read -r grep_count grep_time grep_cpu < <(best_of "$out/grep" run_grep "$keyword" "$fold")
  tools=(grep rg matcher_scan)
  [ "$have_cli" = 1 ] && tools+=(kelpra-cli)
  for tool in "${tools[@]}"; do
    case $tool in
      grep) count=$grep_count seconds=$grep_time cpu=$grep_cpu ;;
      rg) read -r count seconds cpu < <(best_of "$out/rg" run_rg "$keyword" "$fold") ;;
      matcher_scan) read -r count seconds cpu < <(best_of "$out/scan" run_scan "$keyword" "$fold" "$attributes") ;;
      kelpra-cli) read -r count seconds cpu < <(best_of "$out/cli" run_cli "$keyword") ;;
    esac
    ratio=$(awk -v a="$seconds" -v b="$grep_time" 'BEGIN { print a / b }')
    cpu_ratio=$(awk -v a="$cpu" -v b="$grep_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')
    mark=""
    if [ "$count" != "$grep_count" ]; then mark="  COUNT DIFFERS FROM GREP"; status=1; fi
    printf '%-8s %-12s %10s %8s %8s %8.2f %8.2f%s\n' "$keyword" "$tool" "$count" "$seconds" "$cpu" "$ratio" "$cpu_ratio" "$mark"
  done
done
# Peak memory of the common word's dive: printed as it goes without -o, kept
# whole for saving with -o; GNU grep's for comparison.
peak_mb() {
  /usr/bin/time -f %M -o "$out/time" "$@" >"$out/peak" 2>/dev/null || true
  awk '{ kb = $1 } END { printf "%.1f", kb / 1024 }' "$out/time"
}
if [ "$have_cli" = 1 ]; then
  dive=("$cli" --max-lines 100000000 -K:検索 "-F:*.txt" -P:"$corpus" -S1)
  printf '\npeak memory, 検索: grep %s MB, kelpra-cli %s MB, kelpra-cli -o %s MB\n' \
    "$(peak_mb env LC_ALL=C grep -rnF "$(sjis 検索)" "$corpus")" "$(peak_mb "${dive[@]}")" \
    "$(peak_mb "${dive[@]}" -o "$out/result.tax")"
fi
# Expression dives. Every file of the corpus holds both keywords of the
# conjunction, so its hit lines are those of grep with either keyword.
run_scan_expression() { "$scan" -E "$1" "$corpus"; }
run_grep_any() {
  local args=() word
  for word in "$@"; do args+=(-e "$(printf '%s' "$word" | iconv -f UTF-8 -t CP932)"); done
  LC_ALL=C grep -rnF "${args[@]}" "$corpus"
}
echo
printf '%-32s %-22s %10s %8s %8s %8s %8s\n' expression tool hit_lines wall cpu wall/plain cpu/plain
for expression in "検索 && ファイル" "検索 || ファイル || キーワード"; do
  read -r -a words <<<"$(printf '%s' "$expression" | sed 's/&&\|||//g')"
  longest=$(printf '%s\n' "${words[@]}" | awk '{ print length($0), $0 }' | sort -n | tail -1 | cut -d' ' -f2)
  read -r grep_count grep_time grep_cpu < <(best_of "$out/grep" run_grep_any "${words[@]}")
  read -r plain_count plain_time plain_cpu < <(best_of "$out/scan" run_scan "$longest" "" 000000000)
  read -r count seconds cpu < <(best_of "$out/scan" run_scan_expression "$expression")
  mark=""
  if [ "$count" != "$grep_count" ]; then mark="  COUNT DIFFERS FROM GREP"; status=1; fi
  row() { printf '%-32s %-22s %10s %8s %8s %8.2f %8.2f%s\n' "$expression" "$1" "$2" "$3" "$4" \
    "$(awk -v a="$3" -v b="$plain_time" 'BEGIN { print a / b }')" \
    "$(awk -v a="$4" -v b="$plain_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')" "${5:-}"; }
  row "grep -F -e ..." "$grep_count" "$grep_time" "$grep_cpu"
  row "matcher_scan $longest" "$plain_count" "$plain_time" "$plain_cpu"
  row "matcher_scan -E" "$count" "$seconds" "$cpu" "$mark"
done
echo "matcher alone, 検索: $("$scan" 検索 "$corpus")"
echo "matcher alone, buffer: $("$scan" buffer "$corpus")"
echo "matcher alone, 検索 && ファイル: $("$scan" -E "検索 && ファイル" "$corpus")"
echo "matcher alone, 検索 || ファイル || キーワード: $("$scan" -E "検索 || ファイル || キーワード" "$corpus")"
exit $status
