#!/usr/bin/env bash
# Dives about 200 MB of Shift_JIS text packed into zip and tar.gz archives
# (one tar.gz inside a zip) with kelpra-cli -C1, and searches the same
# archives with ugrep -z in the same run, for the same keyword bytes; the
# hit counts must agree. Then runs the dive again.
#   run.sh [folder [megabytes]]   (default /tmp/kelpra-archives-bench, 200)
# Writes its outputs into the folder and prints the times.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=${1:-/tmp/kelpra-archives-bench}
megabytes=${2:-200}
cli="$root/build/bin/kelpra-cli"
export XDG_CONFIG_HOME="$folder/home/config" XDG_CACHE_HOME="$folder/home/cache" XDG_DATA_HOME="$folder/home/data"

if [ ! -d "$folder/area" ]; then
  "$root/bench/matcher/make_corpus.sh" "$folder/corpus" "$megabytes" >/dev/null
  mkdir -p "$folder/area" "$folder/pack"
  mapfile -t files < <(cd "$folder/corpus" && ls | sort)
  third=$(( ${#files[@]} / 3 ))
  (cd "$folder/corpus" && python3 - "$folder" "$third" "${files[@]}" <<'PY'
import io, sys, tarfile, zipfile
folder, third, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def tar_gz(names):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w:gz", compresslevel=6) as t:
        for name in names:
            t.add(name)
    return raw.getvalue()
with zipfile.ZipFile(f"{folder}/area/one.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name in files[:third]:
        z.write(name)
open(f"{folder}/area/two.tar.gz", "wb").write(tar_gz(files[third:2 * third]))
with zipfile.ZipFile(f"{folder}/area/outer.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("inner.tar.gz", tar_gz(files[2 * third:]))
PY
  )
fi

keyword=検索
printf '%s' "$keyword" | iconv -f UTF-8 -t CP932 > "$folder/pattern.sjis"
seconds() { local start=$(date +%s.%N); "$@"; echo "$(date +%s.%N) - $start" | bc; }

ugrep_time=$(seconds sh -c "ugrep -z --zmax=2 -a -U -F -r -f '$folder/pattern.sjis' '$folder/area' > '$folder/ugrep.out'")
kelpra_time=$(seconds sh -c "'$cli' -K:$keyword -C1 -S1 --max-lines 100000000 '$folder/area' > '$folder/kelpra.out' 2>'$folder/kelpra.err'")
again_time=$(seconds sh -c "'$cli' -K:$keyword -C1 -S1 --max-lines 100000000 '$folder/area' > '$folder/kelpra2.out' 2>/dev/null")
ugrep_hits=$(wc -l < "$folder/ugrep.out")
kelpra_hits=$(wc -l < "$folder/kelpra.out")
echo "archives: $(du -sh "$folder/area" | cut -f1), text: ${megabytes} MB"
echo "ugrep -z --zmax=2: ${ugrep_time}s, $ugrep_hits lines"
echo "kelpra-cli -C1:    ${kelpra_time}s, $kelpra_hits lines ($(echo "scale=2; $kelpra_time / $ugrep_time" | bc)x ugrep)"
echo "kelpra-cli again:  ${again_time}s"
[ "$ugrep_hits" = "$kelpra_hits" ] || { echo "hit counts differ" >&2; exit 1; }
