#!/usr/bin/env bash
# Configures and builds into the given folder: build.sh DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL caps the jobs where several builds share a machine
cmake --build "$root/$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
