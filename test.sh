#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# KELPRA_QUICK=1 skips the sanitizer pass.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
if [ "${KELPRA_QUICK:-0}" != 1 ]; then
  scripts/build.sh build-asan -DKELPRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
fi
