#!/usr/bin/env bash
# Times plain-mode keyword search over the matcher corpus, in one run:
# kelpra-cli dives (when the build has keyword dives), the matcher alone
# (matcher_scan), GNU grep and ripgrep, for a 2-character Japanese keyword
# and a 6-letter ASCII keyword. Hit line counts are compared; times are the
# best of three wall-clock runs with the page cache warm, with the CPU time
# of that run (on a busy machine the fairer figure), ratios against grep.
# Then expression dives ("A && B" with two Japanese keywords, "A || B || C")
# against the plain dive of their longest keyword and grep -F -e ... -e ...
#   bench/matcher/run.sh [corpus folder]   (default /tmp/kelpra-matcher-corpus)
# KELPRA_CLI and KELPRA_MATCHER_BUILD name another kelpra-cli (none: skip it)
# and another build folder for matcher_scan.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
corpus=${1:-/tmp/kelpra-matcher-corpus}
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
scan_build=${KELPRA_MATCHER_BUILD:-$root/build/bench-matcher}

[ -d "$corpus" ] || "$here/make_corpus.sh" "$corpus"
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

# best_of_three COMMAND...: runs COMMAND (its stdout is the hit count) three
# times; prints "count wall cpu" for the run with the shortest wall-clock
# time (cpu: user + system seconds of all its processes).
best_of_three() {
  local best="" best_cpu="" count_file timing wall cpu
  count_file=$(mktemp)
  for _ in 1 2 3; do
    timing=$( { TIMEFORMAT='%R %U %S'; time "$@" >"$count_file" 2>/dev/null; } 2>&1 )
    read -r wall user system <<<"$timing"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$wall best_cpu=$cpu
    fi
  done
  printf '%s %s %s\n' "$(cat "$count_file")" "$best" "$best_cpu"
  rm -f "$count_file"
}

sum_counts() { awk -F: '{ sum += $NF } END { print sum + 0 }'; }

run_cli() { "$cli" --max-lines 100000000 -K:"$1" "-F:*.txt" -P:"$corpus" -S1 2>/dev/null | wc -l; }
run_scan() { "$scan" "$1" "$corpus" | sed -n 's/.*hit_lines=\([0-9]*\).*/\1/p'; }
run_grep() { LC_ALL=C grep -rF -c "$2" "$corpus" | sum_counts; }
run_rg() {
  # ripgrep takes no raw Shift_JIS bytes with -F: a Japanese keyword goes in
  # as a byte-literal pattern, which it searches as a literal too.
  if [ "$1" = "$2" ]; then
    rg -F -c --no-ignore -uuu "$2" "$corpus" | sum_counts
  else
    rg -c --no-ignore -uuu "(?-u)$(printf '%s' "$2" | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')" "$corpus" | sum_counts
  fi
}

have_cli=0
if cli_dives; then have_cli=1; else echo "note: $cli runs no keyword dives yet; timing the matcher alone" >&2; fi

printf '%-8s %-12s %10s %8s %8s %8s %8s\n' keyword tool hit_lines wall cpu wall/grep cpu/grep
status=0
for keyword in 検索 buffer; do
  sjis=$(printf '%s' "$keyword" | iconv -f UTF-8 -t CP932)
  read -r grep_count grep_time grep_cpu < <(best_of_three run_grep "$keyword" "$sjis")
  tools=(grep rg matcher_scan)
  [ "$have_cli" = 1 ] && tools+=(kelpra-cli)
  for tool in "${tools[@]}"; do
    case $tool in
      grep) count=$grep_count seconds=$grep_time cpu=$grep_cpu ;;
      rg) read -r count seconds cpu < <(best_of_three run_rg "$keyword" "$sjis") ;;
      matcher_scan) read -r count seconds cpu < <(best_of_three run_scan "$keyword") ;;
      kelpra-cli) read -r count seconds cpu < <(best_of_three run_cli "$keyword") ;;
    esac
    ratio=$(awk -v a="$seconds" -v b="$grep_time" 'BEGIN { print a / b }')
    cpu_ratio=$(awk -v a="$cpu" -v b="$grep_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')
    mark=""
    if [ "$count" != "$grep_count" ]; then mark="  COUNT DIFFERS FROM GREP"; status=1; fi
    printf '%-8s %-12s %10s %8s %8s %8.2f %8.2f%s\n' "$keyword" "$tool" "$count" "$seconds" "$cpu" "$ratio" "$cpu_ratio" "$mark"
  done
done
# Expression dives. Every file of the corpus holds both keywords of the
# conjunction, so its hit lines are those of grep with either keyword.
run_scan_expression() { "$scan" -E "$1" "$corpus" | sed -n 's/.*hit_lines=\([0-9]*\).*/\1/p'; }
run_grep_any() {
  local args=() word
  for word in "$@"; do args+=(-e "$(printf '%s' "$word" | iconv -f UTF-8 -t CP932)"); done
  LC_ALL=C grep -rF -c "${args[@]}" "$corpus" | sum_counts
}
echo
printf '%-32s %-22s %10s %8s %8s %8s %8s\n' expression tool hit_lines wall cpu wall/plain cpu/plain
for expression in "検索 && ファイル" "検索 || ファイル || キーワード"; do
  read -r -a words <<<"$(printf '%s' "$expression" | sed 's/&&\|||//g')"
  longest=$(printf '%s\n' "${words[@]}" | awk '{ print length($0), $0 }' | sort -n | tail -1 | cut -d' ' -f2)
  read -r grep_count grep_time grep_cpu < <(best_of_three run_grep_any "${words[@]}")
  read -r plain_count plain_time plain_cpu < <(best_of_three run_scan "$longest")
  read -r count seconds cpu < <(best_of_three run_scan_expression "$expression")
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
