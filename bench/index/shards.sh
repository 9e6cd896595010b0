#!/usr/bin/env bash
# An indexed dive over three index servers against one local index, in one
# run. A tree of FILES small Shift_JIS files (default 100,000) is made in
# three parts; each part is indexed on its own and the whole tree once more.
# Three `kelpra-cli --serve-index` servers on loopback ports serve the parts.
# For 20 words, in turn: the indexed dive over the one local database, over
# the three servers, over the three with one of them behind a proxy that
# holds every chunk 50 ms each way (delay_proxy.py), and grep -r over the
# tree as the yardstick, each REPEAT times (default 3), the median kept; the
# medians over the words, and whether the servers' lines (their host taken
# off) equal the local index's.
#   bench/index/shards.sh [OUT]   (default bench/out/shards)
# KELPRA_CLI names another kelpra-cli, DELAY_MS another delay. Everything stays
# in OUT; results.txt there holds the figures, the other files what each run printed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/bench/out/shards}
out=$(mkdir -p "$out" && cd "$out" && pwd)
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
files=${FILES:-100000}
delay_ms=${DELAY_MS:-50}
repeat=${REPEAT:-3}
[ -x "$cli" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
command -v xapian-tcpsrv >/dev/null || { echo "xapian-tcpsrv is missing: apt-get install xapian-tools" >&2; exit 1; }
export XDG_CONFIG_HOME="$out/home/config" XDG_CACHE_HOME="$out/home/cache" XDG_DATA_HOME="$out/home/data"
export HOME="$out/home"
tree=$out/tree-$files
results=$out/results.txt
mkdir -p "$out/home" "$out/runs"

# The words: each part of the tree holds every word, from one file in ten
# (会議) to a handful (承認済), and one is found nowhere.
words=(会議 予算 検索 議事録 報告書 設計 試験 納期 顧客 契約 請求書 仕様 障害 対策 議題 確認 出張 稟議 承認済 存在しない語句)
if [ ! -f "$tree/.complete" ]; then
  echo "making $tree..." >&2
  rm -rf "$tree"
  python3 - "$tree" "$files" "${words[@]}" <<'PY'
import os, random, sys
root, count, words = sys.argv[1], int(sys.argv[2]), sys.argv[3:-1]
rng = random.Random(33)
filler = "本日の作業は予定どおり進んでいます。特記事項はありません。"
for n in range(count):
    folder = os.path.join(root, f"part{n % 3}", f"d{n // 10000:02d}", f"f{n // 100:04d}")
    os.makedirs(folder, exist_ok=True)
    lines = [f"第{n}号の記録", filler]
    # Word i is in about one file in 10 * 1.5^i.
    for i, word in enumerate(words):
        if rng.random() < 1 / (10 * 1.5 ** i):
            lines.append(f"{word}について: 記録{n}")
    with open(os.path.join(folder, f"file{n % 100:03d}.txt"), "w", encoding="cp932") as f:
        f.write("\n".join(lines) + "\n")
PY
  touch "$tree/.complete"
fi

timed() {
  local name=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >"$name.out" 2>"$name.err" || true
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
: >"$results"
say() { printf '%s\n' "$*" | tee -a "$results"; }

# Indexes: the whole tree, and each part (kept for the next run).
if [ ! -f "$out/indexes-$files.complete" ]; then
  rm -rf "$out"/db-*
  timed "$out/index-whole" "$cli" --index --index-db "$out/db-whole" "$tree" >"$out/index-whole.seconds"
  for part in 0 1 2; do timed "$out/index-part$part" "$cli" --index --index-db "$out/db-part$part" "$tree/part$part" >/dev/null; done
  touch "$out/indexes-$files.complete"
fi
say "tree: $tree, $(find "$tree" -type f -name '*.txt' | wc -l) files in three parts"
say "kelpra-cli: $cli; the whole tree's index built in $(cat "$out/index-whole.seconds") s ($(du -sh "$out/db-whole" | cut -f1))"

# Servers, each in a process group of its own, and the delaying proxy; all
# stopped when the script ends, however it ends.
groups=()
stop_all() { for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null || true; done; }
trap stop_all EXIT
start_group() { setsid "$@" >>"$out/servers.log" 2>&1 & groups+=($!); }
wait_port() {
  for _ in $(seq 100); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing answers on port $1 (see $out/servers.log)" >&2
  exit 1
}
ports=()
for part in 0 1 2; do
  port=$(free_port)
  start_group "$cli" --serve-index --index-db "$out/db-part$part" --listen "127.0.0.1:$port"
  wait_port "$port"
  ports+=("$port")
done
slow_port=$(free_port)
start_group python3 "$here/delay_proxy.py" "$slow_port" "${ports[2]}" "$delay_ms"
wait_port "$slow_port"

dive=("$cli" --indexed -C1 --max-lines 100000000)
local_source=(--index-source "$out/db-whole")
served=(--index-source "tcp:127.0.0.1:${ports[0]}" --index-source "tcp:127.0.0.1:${ports[1]}" --index-source "tcp:127.0.0.1:${ports[2]}")
slow=(--index-source "tcp:127.0.0.1:${ports[0]}" --index-source "tcp:127.0.0.1:${ports[1]}" --index-source "tcp:127.0.0.1:$slow_port")
# The lines a run printed, sorted, with the servers' host taken off.
lines_of() { sed 's/^127\.0\.0\.1://' "$1" | LC_ALL=C sort; }

say ""
say "$(printf '%8s %8s %8s %8s %8s %7s  %s' local_s served_s slow_s grep_s lines same_ln word)"
: >"$out/times"
differing=0
cat "$tree"/part0/d00/f0000/* >/dev/null
# median_of NAME COMMAND...: runs COMMAND REPEAT times (in turn with the
# others, so a busy moment of the machine hits every kind alike) and prints
# the median seconds.
median_of() {
  local name=$1 times=()
  shift
  for _ in $(seq "$repeat"); do times+=("$(timed "$name" "$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'
}
for word in "${words[@]}"; do
  run=$out/runs/$word
  l=$(median_of "$run.local" "${dive[@]}" "${local_source[@]}" -K:"$word")
  s=$(median_of "$run.served" "${dive[@]}" "${served[@]}" -K:"$word")
  w=$(median_of "$run.slow" "${dive[@]}" "${slow[@]}" -K:"$word")
  sjis=$(printf '%s' "$word" | iconv -f UTF-8 -t CP932)
  g=$(median_of "$run.grep" env LC_ALL=C grep -rF -- "$sjis" "$tree")
  same=yes
  if ! cmp -s <(lines_of "$run.local.out") <(lines_of "$run.served.out") ||
     ! cmp -s <(lines_of "$run.local.out") <(lines_of "$run.slow.out"); then
    same=no
    differing=$((differing + 1))
  fi
  echo "$l $s $w $g" >>"$out/times"
  say "$(printf '%8s %8s %8s %8s %8s %7s  %s' "$l" "$s" "$w" "$g" "$(wc -l <"$run.local.out")" "$same" "$word")"
done
read -r l_med s_med w_med g_med < <(python3 -c 'import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
print(*("%.3f" % statistics.median(c) for c in zip(*rows)))' "$out/times")
say ""
say "median of ${#words[@]} words: one local index $l_med s, three servers $s_med s" \
    "(ratio $(ratio "$s_med" "$l_med"); goal at most 1.5)," \
    "one of them ${delay_ms} ms away $w_med s (ratio $(ratio "$w_med" "$l_med")), grep -r $g_med s"
say "words whose servers' lines differ from the local index's: $differing of ${#words[@]}"
