#!/usr/bin/env bash
# Replays hostile inputs (fuzz corpora, hand-made archives) through a dive
# of kelpra-cli, best an ASan build: each input is dived under every archive
# extension, one run per input with its own home, and counted as an endless
# dive (over 30 s), a sanitizer report, or files left in the work folder.
#   replay.sh CLI OUT INPUT-FOLDER...
# Writes per-input findings to OUT/findings.txt and the counts to OUT/summary.txt.
set -uo pipefail
cli=${1:?usage: replay.sh CLI OUT INPUT-FOLDER...}
out=${2:?usage: replay.sh CLI OUT INPUT-FOLDER...}
shift 2
mkdir -p "$out"
: > "$out/findings.txt"
inputs=0 endless=0 sanitizer=0 left=0
extensions=(zip lzh arj tar tar.gz tgz tar.bz2 tar.xz gz cab rar)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
while IFS= read -r -d '' input; do
  inputs=$((inputs + 1))
  run=$(mktemp -d "$out/run.XXXXXX")
  mkdir -p "$run/area" "$run/home"
  for extension in "${extensions[@]}"; do cp "$input" "$run/area/input.$extension"; done
  XDG_CONFIG_HOME="$run/home/config" XDG_CACHE_HOME="$run/home/cache" XDG_DATA_HOME="$run/home/data" \
    timeout -s KILL 30 "$cli" -K:a -C1 --max-lines 100000000 "$run/area" > "$run/out" 2> "$run/err"
  status=$?
  if [ "$status" = 137 ]; then endless=$((endless + 1)); echo "endless: $input" >> "$out/findings.txt"; fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$run/err"; then
    sanitizer=$((sanitizer + 1)); echo "sanitizer: $input" >> "$out/findings.txt"
  fi
  # A killed run cannot clean up; the next run removes its folder, so only the others count.
  if [ "$status" != 137 ] && [ -n "$(find "$run/home/cache/kelpra/work" -mindepth 1 2>/dev/null | head -1)" ]; then
    left=$((left + 1)); echo "left files: $input" >> "$out/findings.txt"
  fi
  rm -rf "$run"
done < <(find "$@" -type f -print0)
printf 'inputs %d, endless dives %d, sanitizer reports %d, runs leaving files %d\n' \
  "$inputs" "$endless" "$sanitizer" "$left" | tee "$out/summary.txt"
