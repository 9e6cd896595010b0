#!/usr/bin/env bash
# Times a file-listing dive of kelpra-cli over 100,000 small files in 1,000
# folders against `find DIR -type f` on the same tree, in the same run, and
# prints the ratio (the median of nine rounds that run each in turn; the tree
# stays in the page cache); then the same for the *.txt files against
# find -name '*.txt', and for an empty folder, which shows the start-up.
# Both print to a file, as a listing would be kept.
#   bench/walk/run.sh [TREE_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli="$root/build/bin/kelpra-cli"
tree=${1:-/tmp/kelpra-bench-walk}
[ -x "$cli" ] || { echo "build first: ./run.sh --help or scripts/build.sh build" >&2; exit 1; }

if [ ! -f "$tree/.complete" ]; then
  echo "making $tree (100,000 files in 1,000 folders)..." >&2
  rm -rf "$tree"
  python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(1000):
    folder = os.path.join(root, f"d{d // 100:02d}", f"f{d:04d}")
    os.makedirs(folder, exist_ok=True)
    for f in range(100):
        ext = ("txt", "doc", "c", "html", "dat")[f % 5]
        with open(os.path.join(folder, f"file{f:03d}.{ext}"), "w") as out:
            out.write("x\n")
PY
  touch "$tree/.complete"
fi

listing=$(mktemp)
empty=$(mktemp -d)
trap 'rm -f "$listing"; rmdir "$empty"' EXIT

kelpra_count=$("$cli" -P:"$tree" 2>/dev/null | grep -vc '/\.complete$' || true)
find_count=$(find "$tree" -type f ! -name '.*' | wc -l)
echo "files listed: kelpra-cli $kelpra_count, find $find_count"

# compare LABEL TYPES FOLDER FIND_ARGS...: kelpra-cli and find in turn, nine
# rounds after one to warm up, so that a machine whose speed drifts slows
# both alike; prints the median times and the median of the rounds' ratios.
compare() {
  local label=$1 types=$2 folder=$3
  shift 3
  python3 - "$label" "$listing" "$cli" -P:"$folder" "-F:$types" -- find "$folder" "$@" <<'PY'
import statistics, subprocess, sys, time
label, listing = sys.argv[1], sys.argv[2]
split = sys.argv.index("--")
kelpra, find = sys.argv[3:split], sys.argv[split + 1:]

def run(command):
    with open(listing, "w") as out:
        start = time.perf_counter()
        subprocess.run(command, stdout=out, stderr=subprocess.STDOUT)
        return time.perf_counter() - start

rounds = [(run(kelpra), run(find)) for _ in range(10)][1:]
k = statistics.median(r[0] for r in rounds)
f = statistics.median(r[1] for r in rounds)
ratio = statistics.median(r[0] / r[1] for r in rounds)
print(f"kelpra-cli listing {label}: {k:.3f} s   find: {f:.3f} s   ratio: {ratio:.2f}")
PY
}
compare "(every file) against find -type f" "*.*" "$tree" -type f
compare "-F:*.txt against find -type f -name '*.txt'" "*.txt" "$tree" -type f -name '*.txt'
# What either costs before the first folder: start-up, settings, and for
# kelpra-cli -F:*.txt the archive libraries it binds to add their types.
compare "of an empty folder (start-up)" "*.txt" "$empty" -type f -name '*.txt'
