#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, ASan and UBSan, and runs
# each for SECONDS: fuzz/run.sh SECONDS [TARGET...]
# A crash, leak, time-out (one input over 10 s) or memory over 2 GiB fails
# the run; the failing input is kept under fuzz/crashes/TARGET/ beside a
# file with the command that reproduces it.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
fuzz=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$fuzz")
"$root/scripts/ensure-packages.sh" "$fuzz/packages.txt"
build=$root/build-fuzz
cmake -S "$root" -B "$build" -G Ninja -DKELPRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELPRA_TEST_DIRS= >/dev/null
if [ $# -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^kelpra_add_fuzz_target(\([a-z0-9_]*\).*/\1/p' "$fuzz/CMakeLists.txt")
else
  targets=("$@")
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target      # grows here; the committed seeds stay small
  crashes=$fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  dict=()
  [ -f "$fuzz/dict/$target.dict" ] && dict=("-dict=$fuzz/dict/$target.dict")
  echo "== $target: ${seconds}s" >&2
  if ! "$build/bin/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$fuzz/corpus/$target" 2>"$build/$target.log"; then
    tail -n 40 "$build/$target.log" >&2
    for input in "$crashes"/*; do
      [ -f "$input" ] && [[ "$input" != *.command ]] || continue
      echo "$build/bin/fuzz_$target $input" > "$input.command"
    done
    failed+=("$target")
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/$target.log" >&2 || true
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]} (inputs under fuzz/crashes/)" >&2
  exit 1
fi
echo "fuzzing passed: ${targets[*]}" >&2
