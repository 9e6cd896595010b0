#!/usr/bin/env bash
# Converts about 100 MB of EUC-JP and of UTF-8 Japanese text to Shift_JIS
# with `tozuri t -s` and with iconv (to CP932) in the same run, checks that
# both give the same bytes and prints the times and ratios (iconv/tozuri: above
# 1 means tozuri is faster). CPU seconds are printed beside wall-clock seconds
# because the machine may be shared.
#   bench/tozuri/bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-100}
tozuri=$build/bin/tozuri
[ -x "$tozuri" ] || { echo "build tozuri first: $tozuri is missing" >&2; exit 1; }
work=$root/bench/out/tozuri
mkdir -p "$work"

for encoding in euc_jp utf-8; do
  text=$work/text-$megabytes.$encoding
  [ -s "$text" ] || python3 "$here/make_text.py" "$megabytes" "$encoding" > "$text"
done
python3 "$here/compare.py" "$tozuri" "$work/text-$megabytes.euc_jp" EUC-JP "$work" EUC-JP
python3 "$here/compare.py" "$tozuri" "$work/text-$megabytes.utf-8" UTF-8 "$work" UTF-8
rm -f "$work/tozuri.sjis" "$work/iconv.sjis"
