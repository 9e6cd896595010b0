#!/usr/bin/env bash
# Times a file-listing dive of kelpra-cli over 100,000 small files in 1,000
# folders against `find DIR -type f` on the same tree, in the same run, and
# prints the ratio (best of five runs each; the tree stays in the page cache);
# then the same for the *.txt files against find -name '*.txt'.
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
summary=$(mktemp)
trap 'rm -f "$listing" "$summary"' EXIT

best() {  # best wall time in seconds of five runs of the command
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$listing" 2>"$summary"
    end=$(date +%s.%N)
    best=$(python3 -c "import sys; a=$end-$start; b='$best'; print(a if not b else min(a, float(b)))")
  done
  echo "$best"
}

kelpra_count=$("$cli" -P:"$tree" 2>/dev/null | grep -vc '/\.complete$' || true)
find_count=$(find "$tree" -type f ! -name '.*' | wc -l)
echo "files listed: kelpra-cli $kelpra_count, find $find_count"

# compare LABEL TYPES FIND_ARGS...: every file, or the files of one type.
compare() {
  local label=$1 types=$2
  shift 2
  local t_kelpra t_find
  t_kelpra=$(best "$cli" -P:"$tree" "-F:$types")
  t_find=$(best find "$tree" "$@")
  python3 - "$label" "$t_kelpra" "$t_find" <<'PY'
import sys
label = sys.argv[1]
k, f = map(float, sys.argv[2:])
print(f"kelpra-cli listing {label}: {k:.3f} s   find: {f:.3f} s   ratio: {k / f:.2f}")
PY
}
compare "(every file) against find -type f" "*.*" -type f
compare "-F:*.txt against find -type f -name '*.txt'" "*.txt" -type f -name '*.txt'
