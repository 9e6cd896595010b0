#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed commands
# through their links in bin/: each must find the libraries and plug-ins that
# live beside it, and the window's desktop files must land where desktops
# look for them.
# install_test.sh BUILD_DIR SOURCE_DIR WITH_WINDOW(0|1)
set -euo pipefail
build=$1 source=$2 window=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Both a staging root and a prefix other than the configured one: whatever
# is installed must follow them (nothing may land outside the scratch folder).
export DESTDIR=$scratch/stage
prefix_given=/opt/kelpra-install-test
prefix=$DESTDIR$prefix_given
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
mkdir -p "$HOME"

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix_given" >/dev/null
bin=$prefix/bin
for command in kelpra-cli vorana tozuri; do
  [ -L "$bin/$command" ] || fail "$bin/$command is not a link"
  [ -x "$bin/$command" ] || fail "$bin/$command does not lead to a program"
done

# A member two archives deep: the archive plug-ins are found beside the program.
"$bin/kelpra-cli" -K:検索 "$source/samples/archives/notes.zip" >"$scratch/archive.out" 2>>"$scratch/errors" \
  || fail "kelpra-cli over notes.zip failed"
grep -q 'notes.zip>memo.lzh>memo.txt' "$scratch/archive.out" || fail "no hit inside notes.zip: $(cat "$scratch/archive.out")"
# A UTF-8 text goes through the code converter library.
"$bin/kelpra-cli" -K:全文検索 "$source/samples/docs/text-utf8.txt" >"$scratch/utf8.out" 2>>"$scratch/errors" || fail "kelpra-cli over a UTF-8 text failed"
grep -q '<utf>' "$scratch/utf8.out" || fail "the UTF-8 text was not converted: $(cat "$scratch/utf8.out")"
# The document library reads a Word file, and an RC4 PDF through the RC4 library.
for document in office/sample.doc pdf/rc4_128.pdf; do
  "$bin/vorana" "$source/tests/fixtures/$document" >"$scratch/document.out" || fail "vorana failed on $document"
  grep -q 全文検索 "$scratch/document.out" || fail "vorana did not read $document: $(head -c 300 "$scratch/document.out")"
done

if [ "$window" = 1 ]; then
  share=$prefix/share
  [ -L "$bin/kelpra" ] || fail "$bin/kelpra is not a link"
  grep -q '^Exec=kelpra %f$' "$share/applications/kelpra.desktop" || fail "desktop entry missing"
  [ -f "$share/icons/hicolor/scalable/apps/kelpra.svg" ] || fail "icon missing"
  grep -q 'glob pattern="\*.tax"' "$share/mime/packages/kelpra.xml" || fail "MIME type missing"
fi
echo "installed and ran from $prefix"
