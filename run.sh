#!/usr/bin/env bash
# Builds Kelpra and runs kelpra-cli: with no arguments it dives the bundled
# samples/ folder for the keyword 検索, otherwise it passes the arguments on.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" build >&2
if [ $# -eq 0 ]; then
  set -- -K:検索 -S1 "$root/samples"
fi
exec "$root/build/bin/kelpra-cli" "$@"
