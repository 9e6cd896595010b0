#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz inputs through those programs (scripts/replay-corpora.sh), then the
# code that worker threads share under ThreadSanitizer (scripts/tsan-pass.sh).
# Where clang and libFuzzer are installed, every fuzz target then runs for a
# few seconds, so a new crash shows early (the full campaign: fuzz/run.sh 600).
# KELPRA_QUICK=1 skips the sanitizer passes and the fuzzing round.
set -euo pipefail
cd "$(dirname "$0")"
# A failure that the machine's state may explain (a full disk, no memory, a
# loaded machine) ends with that state, where the log's last lines show it.
trap 'status=$?; echo "test.sh failed ($status) on $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"; df -h . "${TMPDIR:-/tmp}"; free -m; exit "$status"' ERR
scripts/ensure-packages.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
if [ "${KELPRA_QUICK:-0}" != 1 ]; then
  scripts/build.sh build-asan -DKELPRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  # A sanitizer's report ends a program with a status of its own: with its
  # default of 1 a console dive would seem to have listed nothing.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:exitcode=86 LSAN_OPTIONS=exitcode=86 \
    UBSAN_OPTIONS=print_stacktrace=1:exitcode=86 ctest --output-on-failure -j "$(nproc)")
  scripts/replay-corpora.sh build-asan
  scripts/tsan-pass.sh
fi
if [ "${KELPRA_QUICK:-0}" != 1 ] && dpkg -s clang libfuzzer-14-dev >/dev/null 2>&1; then
  fuzz/run.sh "${KELPRA_FUZZ_SECONDS:-10}"
fi
