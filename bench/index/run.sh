#!/usr/bin/env bash
# The index against Recoll, in one run, over a tree made of the matcher
# benchmark's Shift_JIS corpus (some of it packed in zip and tar.gz, one
# tar.gz inside a zip, as the archives benchmark packs it), the repository's
# samples/ and tests/fixtures/, and real Japanese documents from Debian
# (texlive-lang-japanese's PDFs, lilypond-doc-html-ja's and
# debian-policy-ja's HTML, copied from REAL, default /work/real; see the
# brief for apt-get download and dpkg -x). It measures:
#   - kelpra-cli --index against recollindex (private RECOLL_CONFDIR): wall
#     clock, CPU and peak memory (/usr/bin/time -v), and each database's size;
#   - for 20 words, a plain dive, an indexed dive (its refresh walk included)
#     and recollq, in turn, once each; the medians; the indexed dive's output
#     must equal the plain dive's (the count of differing lines is written);
#   - the refresh after one file is touched: kelpra-cli --index, an indexed
#     dive, and recollindex;
#   - on a tree of SMALL_FILES small files (default 100,000; 0 skips it): the
#     index's build, then with nothing changed its refresh, and an indexed
#     dive (median of 5) that looks at every known file's stamp against one
#     told what changed by a running kelpra-cli --index --watch, and a plain
#     dive (Recoll is not run on it, to keep the run near ten minutes);
#     SMALL_ONLY=1 runs only this part.
#   bench/index/run.sh [OUT]   (default bench/out/index)
# CORPUS_MB sizes the corpus (default 20, to keep the run near ten minutes); KELPRA_CLI names another
# kelpra-cli. Everything, the trees and databases included, stays in OUT;
# results.txt there holds the figures, the other files what each tool printed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/bench/out/index}
out=$(mkdir -p "$out" && cd "$out" && pwd)
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
real=${REAL:-/work/real}
corpus_mb=${CORPUS_MB:-20}
small_files=${SMALL_FILES:-100000}
small_only=${SMALL_ONLY:-0}
[ -x "$cli" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
"$root/scripts/ensure-packages.sh" "$here/packages.txt"
export XDG_CONFIG_HOME="$out/home/config" XDG_CACHE_HOME="$out/home/cache" XDG_DATA_HOME="$out/home/data"
export HOME="$out/home"
tree=$out/tree
kelpra_db=$out/kelpra-db
recoll_conf=$out/recoll-conf
results=$out/results.txt
mkdir -p "$out/home" "$out/plain" "$out/indexed" "$out/recollq"

if [ "$small_only" != 1 ] && [ ! -f "$tree/.complete" ]; then
  echo "making $tree..." >&2
  rm -rf "$tree"
  mkdir -p "$tree/corpus" "$tree/archives" "$tree/real"
  "$root/bench/matcher/make_corpus.sh" "$out/corpus" "$corpus_mb" >/dev/null
  mapfile -t parts < <(cd "$out/corpus" && ls | sort)
  quarter=$(( ${#parts[@]} / 4 ))
  (cd "$out/corpus" && cp "${parts[@]:3*quarter}" "$tree/corpus/")
  (cd "$out/corpus" && python3 - "$tree/archives" "$quarter" "${parts[@]:0:3*quarter}" <<'PY'
import io, sys, tarfile, zipfile
folder, quarter, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def tar_gz(members):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w:gz") as t:
        for name in members:
            t.add(name)
    return raw.getvalue()
with zipfile.ZipFile(f"{folder}/one.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name in names[:quarter]:
        z.write(name)
open(f"{folder}/two.tar.gz", "wb").write(tar_gz(names[quarter:2 * quarter]))
with zipfile.ZipFile(f"{folder}/outer.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("inner.tar.gz", tar_gz(names[2 * quarter:]))
PY
  )
  cp -r "$root/samples" "$tree/samples"
  cp -r "$root/tests/fixtures" "$tree/fixtures"
  # Copies, so that the shared unpacked packages stay as they are.
  copy_named() { mkdir -p "$3" && (cd "$1" && find . -type f -name "$2" -exec cp --parents -p -t "$3" {} +); }
  copy_named "$real/texlive-lang-japanese" '*.pdf' "$tree/real/texlive-lang-japanese"
  copy_named "$real/lilypond-doc-html-ja" '*.html' "$tree/real/lilypond-doc-html-ja"
  cp -r "$real/debian-policy-ja" "$tree/real/debian-policy-ja"
  touch "$tree/.complete"
fi

# The words: the corpus's common and rare ones, words of the PDFs, the HTML
# manuals and the samples, and one found nowhere.
words=(検索 稟議書 kelpra buffer 社外秘 東京都 打ち合わせ 半角 アーカイブ 改行
       日本語 組版 縦書き フォント 和文 楽譜 音符 パッケージ 設定 存在しない語句)

# timed NAME COMMAND...: runs COMMAND with its output in NAME.out and
# NAME.err and /usr/bin/time -v's report in NAME.time; prints the wall clock
# seconds (to the millisecond: time -v's own figure has centiseconds).
timed() {
  local name=$1 start end
  shift
  start=$(date +%s%N)
  /usr/bin/time -v -o "$name.time" "$@" >"$name.out" 2>"$name.err" || true
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }'
}
# cpu_s NAME, peak_mb NAME: from NAME.time.
cpu_s() { awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' "$1.time"; }
peak_mb() { awk -F': ' '/Maximum resident/ { printf "%.1f", $2 / 1024 }' "$1.time"; }
bytes_mb() { du -sb "$1" | awk '{ printf "%.1f", $1 / 1048576 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

dive=("$cli" -C1 --max-lines 100000000)
indexed=("$cli" --indexed --index-db "$kelpra_db" -C1 --max-lines 100000000)

rm -rf "$kelpra_db" "$recoll_conf"
mkdir -p "$recoll_conf"
cat >"$recoll_conf/recoll.conf" <<EOF
topdirs = $tree
loglevel = 1
noaspell = 1
EOF
[ "$small_only" = 1 ] || cat "$tree"/corpus/* >/dev/null  # warm the page cache
: >"$results"
say() { printf '%s\n' "$*" | tee -a "$results"; }
[ "$small_only" = 1 ] || say "tree: $tree, $(bytes_mb "$tree") MB in $(find "$tree" -type f | wc -l) files (corpus $corpus_mb MB)"
say "kelpra-cli: $cli"
say "recoll: $(dpkg-query -W -f='${Version}' recoll) (noaspell: Kelpra makes no spelling dictionary either)"

if [ "$small_only" != 1 ]; then
  # Building.
  k_build=$(timed "$out/kelpra-index" "$cli" --index --index-db "$kelpra_db" "$tree")
  r_build=$(timed "$out/recollindex" env RECOLL_CONFDIR="$recoll_conf" recollindex -c "$recoll_conf" -z)
  say ""
  say "build:  kelpra-cli --index ${k_build} s (CPU $(cpu_s "$out/kelpra-index") s, peak $(peak_mb "$out/kelpra-index") MB)" \
      " recollindex ${r_build} s (CPU $(cpu_s "$out/recollindex") s, peak $(peak_mb "$out/recollindex") MB)" \
      " ratio $(ratio "$k_build" "$r_build")"
  say "        kelpra-cli: $(tail -n 1 "$out/kelpra-index.err")"
  say "size:   kelpra index $(bytes_mb "$kelpra_db") MB, recoll xapiandb $(bytes_mb "$recoll_conf/xapiandb") MB," \
      "ratio $(ratio "$(du -sb "$kelpra_db" | cut -f1)" "$(du -sb "$recoll_conf/xapiandb" | cut -f1)")"

  # Dives, in turn for each word.
  say ""
  say "$(printf '%8s %8s %8s %9s %9s %9s %6s  %s' plain_s index_s recoll_s plain_ln index_ln recoll_dc diff word)"
  : >"$out/dive-times"
  differing=0
  for word in "${words[@]}"; do
    p=$(timed "$out/plain/$word" "${dive[@]}" -K:"$word" "$tree")
    i=$(timed "$out/indexed/$word" "${indexed[@]}" -K:"$word" "$tree")
    r=$(timed "$out/recollq/$word" recollq -c "$recoll_conf" -b -n 0 "$word")
    diff_lines=$( (diff "$out/plain/$word.out" "$out/indexed/$word.out" || true) | grep -c '^[<>]' || true)
    [ "$diff_lines" = 0 ] || differing=$((differing + 1))
    echo "$p $i $r" >>"$out/dive-times"
    say "$(printf '%8s %8s %8s %9s %9s %9s %6s  %s' "$p" "$i" "$r" \
      "$(wc -l <"$out/plain/$word.out")" "$(wc -l <"$out/indexed/$word.out")" \
      "$(grep -c '^file://' "$out/recollq/$word.out" || true)" "$diff_lines" "$word")"
  done
  read -r p_med i_med r_med < <(python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
print(*("%.3f" % statistics.median(c) for c in zip(*rows)))' "$out/dive-times")
  say "median: plain dive $p_med s, indexed dive $i_med s, recollq $r_med s;" \
      "indexed/plain $(ratio "$i_med" "$p_med"), indexed/recollq $(ratio "$i_med" "$r_med")"
  say "words whose indexed dive printed other lines than the plain dive: $differing of ${#words[@]}"
  say "peak memory of the last word's dives: plain $(peak_mb "$out/plain/${words[-1]}") MB," \
      "indexed $(peak_mb "$out/indexed/${words[-1]}") MB, recollq $(peak_mb "$out/recollq/${words[-1]}") MB"

  # One changed file.
  changed=$(find "$tree/corpus" -type f | sort | head -1)
  touch "$changed"
  k_refresh=$(timed "$out/kelpra-refresh" "$cli" --index --index-db "$kelpra_db" "$tree")
  touch "$changed"
  i_refresh=$(timed "$out/indexed-refresh" "${indexed[@]}" -K:"${words[0]}" "$tree")
  touch "$changed"
  r_refresh=$(timed "$out/recollindex-refresh" env RECOLL_CONFDIR="$recoll_conf" recollindex -c "$recoll_conf")
  say ""
  say "one file touched: kelpra-cli --index ${k_refresh} s ($(tail -n 1 "$out/kelpra-refresh.err")),"
  say "                  indexed dive of ${words[0]} ${i_refresh} s, recollindex ${r_refresh} s"
  say "status: $(env "$cli" --index-status --index-db "$kelpra_db" | tr '\n' ' ')"
fi

# Many small files, nothing changed.
if [ "$small_files" -gt 0 ]; then
  small=$out/small-$small_files
  if [ ! -f "$small/.complete" ]; then
    rm -rf "$small"
    python3 - "$small" "$small_files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for n in range(count):
    folder = os.path.join(root, f"d{n // 10000:02d}", f"f{n // 100:04d}")
    os.makedirs(folder, exist_ok=True)
    ext = ("txt", "c", "html", "csv", "dat")[n % 5]
    with open(os.path.join(folder, f"file{n % 100:03d}.{ext}"), "w", encoding="cp932") as out:
        out.write(f"第{n}号の記録です。\nrecord {n}\n")
PY
    touch "$small/.complete"
  fi
  small_db=$out/kelpra-db-small
  rm -rf "$small_db"
  s_build=$(timed "$out/small-index" "$cli" --index --index-db "$small_db" "$small")
  s_refresh=$(timed "$out/small-refresh" "$cli" --index --index-db "$small_db" "$small")
  # Nothing changed: an indexed dive looks at every known file's stamp
  # when no watch runs, and only at what the watch saw change when one does.
  small_dive=("$cli" --indexed --index-db "$small_db" -C1 -K:第12345号 "$small")
  median_of() { python3 -c 'import statistics, sys; print("%.3f" % statistics.median(map(float, sys.argv[1:])))' "$@"; }
  stat_times=()
  for run in 1 2 3 4 5; do stat_times+=("$(timed "$out/small-indexed" "${small_dive[@]}")"); done
  s_indexed=$(median_of "${stat_times[@]}")
  "$cli" --index --watch --index-db "$small_db" "$small" 2>"$out/small-watch.err" &
  watch_pid=$!
  for wait in $(seq 1 600); do grep -q 'watching for changes' "$out/small-watch.err" && break; sleep 0.5; done
  watch_times=()
  watch_told=0  # the runs the watch told what changed (else they looked at the stamps)
  for run in 1 2 3 4 5; do
    watch_times+=("$(timed "$out/small-watched" "${small_dive[@]}")")
    if grep -q 'its watch told' "$out/small-watched.err"; then watch_told=$((watch_told + 1)); fi
  done
  s_watched=$(median_of "${watch_times[@]}")
  kill -INT "$watch_pid"
  wait "$watch_pid" || true
  s_plain=$(timed "$out/small-plain" "$cli" -C1 -K:第12345号 "$small")
  s_diff=$( (diff "$out/small-plain.out" "$out/small-indexed.out" || true) | grep -c '^[<>]' || true)
  w_diff=$( (diff "$out/small-plain.out" "$out/small-watched.out" || true) | grep -c '^[<>]' || true)
  say ""
  say "$small_files small files: kelpra-cli --index ${s_build} s (peak $(peak_mb "$out/small-index") MB, index $(bytes_mb "$small_db") MB)"
  say "  nothing changed: kelpra-cli --index ${s_refresh} s ($(tail -n 1 "$out/small-refresh.err"))"
  say "                   indexed dive, every stamp looked at: median ${s_indexed} s of ${stat_times[*]} (peak $(peak_mb "$out/small-indexed") MB)"
  say "                   indexed dive, told by a running watch: median ${s_watched} s of ${watch_times[*]} (peak $(peak_mb "$out/small-watched") MB; told by the watch in $watch_told of 5)"
  say "                   plain dive ${s_plain} s; watched/stamps $(ratio "$s_watched" "$s_indexed"), watched/plain $(ratio "$s_watched" "$s_plain");" \
      "differing lines: stamps $s_diff, watched $w_diff"
fi
