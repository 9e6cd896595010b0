#!/usr/bin/env bash
# The window's figures, in one run (offscreen: no display needed):
#  1. start to shown main window, and a keyword dive over the matcher
#     benchmark's 200 MB corpus against the same dive of kelpra-cli
#     (best of three each; the window must cost at most 20 % more);
#  2. a dive over the walk benchmark's 100,000 files that finds nothing: the
#     longest gap between two turns of the event loop (goal under 50 ms);
#  3. a file listing of those 100,000 files: peak memory of the window;
#  4. a keyword dive with -C1 over 20,000 small .gz files (make_gz_tree.py)
#     against kelpra-cli: at most 20 % more, and the longest gap between two
#     turns of the event loop during it;
#  5. a keyword dive with -C1 over /usr/share, a real tree of archives large
#     and small: the longest gap between two turns of the event loop (goal
#     under 50 ms).
#   bench/window/run.sh   (output also in build/bench-window.txt)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build.sh" build -DKELPRA_WINDOW_BENCH=ON >&2
bench="$root/build/bin/window_bench"
cli="$root/build/bin/kelpra-cli"
corpus=/tmp/kelpra-matcher-corpus
tree=/tmp/kelpra-bench-walk
gz_tree=/tmp/kelpra-bench-gz-tree
[ -f "$corpus/part0000.txt" ] || "$root/bench/matcher/make_corpus.sh" "$corpus" >&2
[ -f "$tree/.complete" ] || { "$root/bench/walk/run.sh" "$tree" >/dev/null; }
[ -f "$gz_tree/.complete" ] || python3 "$root/bench/window/make_gz_tree.py" "$corpus" "$gz_tree"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME=$settings/config XDG_DATA_HOME=$settings/data XDG_CACHE_HOME=$settings/cache
export QT_QPA_PLATFORM=offscreen
out="$root/build/bench-window.txt"
listing=$(mktemp)
cat "$corpus"/*.txt >/dev/null  # warm the page cache

best() {  # best wall time in seconds of three runs
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$listing" 2>/dev/null
    end=$(date +%s.%N)
    best=$(python3 -c "a=$end-$start; b='$best'; print(a if not b else min(a, float(b)))")
  done
  echo "$best"
}
compare() {  # the window against kelpra-cli on one dive's switches
  "$bench" "$@" -D
  local t_window t_cli
  t_window=$(best "$bench" "$@" -D)
  t_cli=$(best "$cli" "$@")
  echo "whole run, best of 3: kelpra window $t_window s, kelpra-cli $t_cli s, ratio $(python3 -c "print(f'{$t_window/$t_cli:.2f}')")"
}
{
  echo "== 200 MB corpus, keyword 稟議書"
  compare -K:稟議書 "-F:*.txt" -S1 -C0 "-P:$corpus"
  echo "== 20,000 .gz files, keyword 稟議書, archives searched"
  compare -K:稟議書 "-F:*.txt" -S1 -C1 "-P:$gz_tree"
  echo "== 100,000 files, nothing found"
  "$bench" -K:稟議書 -S1 -C0 "-P:$tree" -D
  echo "== 100,000 files listed"
  "$bench" -S1 -C0 "-P:$tree" -D
  echo "== /usr/share, keyword 稟議書, archives searched"
  "$bench" -K:稟議書 -S1 -C1 -P:/usr/share -D
} | tee "$out"
