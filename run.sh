#!/usr/bin/env bash
# Builds Kelpra and runs kelpra-cli: with no arguments it dives the bundled
# samples/ folder, otherwise it passes the arguments on.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" build >&2
if [ $# -eq 0 ]; then
  set -- -P:"$root/samples" -S1
fi
exec "$root/build/bin/kelpra-cli" "$@"
