#!/usr/bin/env bash
# Takes the screenshots under docs/screenshots/: kelpra started under Xvfb
# dives the bundled samples/ from the command line, once in each display
# type, and once more without the dive switch, which opens the search dialog.
# The dialogs are opened with key presses (xdotool) before the picture. The
# screen is a usual 1920 x 1080 one and the window has the size a first start
# gives it (half the screen's width, three quarters of its height) at the
# top left; the picture is the window's part of the screen.
# Usage: scripts/screenshots.sh [path to kelpra]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelpra=${1:-$root/build/bin/kelpra}
out=$root/docs/screenshots
mkdir -p "$out"
"$root/scripts/ensure-packages.sh" "$root/scripts/screenshot-packages.txt"
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

screen_width=1920 screen_height=1080
window_width=$((screen_width / 2)) window_height=$((screen_height * 3 / 4))
Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# shot NAME FDIR FFILE ARGS...: one run of kelpra with fresh settings; the
# keys in $KEYS (xdotool names, blank-separated) are pressed before the
# picture, with the pointer in the middle of the window, where its centred
# dialogs lie. $INI is added to the settings.
shot() {
  local name=$1 dir=$2 file=$3
  shift 3
  local home=$work/$name
  mkdir -p "$home/config/kelpra"
  cat >"$home/config/kelpra/kelpra.ini" <<INI
[FindOption]
fDir=$dir
fFile=$file
[General]
left=0
top=0
${INI:-}
INI
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    "$kelpra" "$@" >"$home/log" 2>&1 &
  local pid=$!
  sleep "${KELPRA_SHOT_WAIT:-4}"
  xdotool mousemove $((window_width / 2)) $((window_height / 2))
  for key in ${KEYS:-}; do
    xdotool key "$key"
    sleep 1
  done
  import -window root -crop "${window_width}x${window_height}+0+0" +repage "$out/$name.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$out/$name.png"
}

dive=(-K:検索 -S1 -D "-P:$root/samples")
shot tree 1 1 "${dive[@]}"
shot folder-grouped 1 0 "${dive[@]}"
shot file-grouped 0 1 "${dive[@]}"
shot list 0 0 "${dive[@]}"
shot search-dialog 1 1 -K:検索 -S1 "-P:$root/samples"
KEYS="ctrl+g" shot search-log 1 1 "${dive[@]}"
KEYS="ctrl+n" shot options-dive 1 1 "${dive[@]}"
KEYS="ctrl+n ctrl+Tab" shot options-list 1 1 "${dive[@]}"
KEYS="ctrl+n ctrl+Tab ctrl+Tab" shot options-launch 1 1 "${dive[@]}"
KEYS="ctrl+n ctrl+Tab ctrl+Tab ctrl+Tab" shot options-symbols 1 1 "${dive[@]}"
KEYS="ctrl+n ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab" shot options-conversion 1 1 "${dive[@]}"
INI=$'[Index]\nstrSource0=tcp:fs1:33333\nstrSource1=ssh:fs2:/srv/index\nstrMapFrom0=fs1:/srv/share\nstrMapTo0=/mnt/share' \
  KEYS="ctrl+n ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab" shot options-index 1 1 "${dive[@]}"
KEYS="alt+v l" shot display-settings 1 1 "${dive[@]}"
KEYS="alt+e" shot keyword-registered 1 1 -K:検索 -S1 "-P:$root/samples"
KEYS="alt+e ctrl+Tab" shot keyword-helper 1 1 -K:検索 -S1 "-P:$root/samples"
KEYS="alt+m" shot search-methods 1 1 -K:検索 -S1 "-P:$root/samples"
