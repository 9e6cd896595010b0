#!/usr/bin/env bash
# Replays the fuzz inputs through the programs of a sanitizer build, opened
# as a user opens such files: the committed seeds, the inputs of fixed
# findings and, where fuzz/run.sh grew them, up to KELPRA_REPLAY_MOST inputs
# per target of build-fuzz/corpus. The fuzz targets call the parsers alone
# and are built by clang; the programs add everything around the parsers and
# GCC's sanitizers, which flag faults the fuzzers' build missed.
# Usage: scripts/replay-corpora.sh BUILD_DIR   (a -DKELPRA_SANITIZE=ON build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:?usage: scripts/replay-corpora.sh BUILD_DIR}" && pwd)/bin
most=${KELPRA_REPLAY_MOST:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A sanitizer report exits 86; the programs' own statuses stay below 8.
export ASAN_OPTIONS=detect_leaks=1:exitcode=86 LSAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:exitcode=86
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
faults=0
replayed=0

inputs_of() {
  local target=$1 folder
  for folder in "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target"; do
    [ -d "$folder" ] && find "$folder" -type f ! -name '*.py' | sort
  done
  if [ -d "$root/build-fuzz/corpus/$target" ]; then
    find "$root/build-fuzz/corpus/$target" -type f | sort | head -n "$most"
  fi
  return 0
}

# Runs a command line on the files given after --; true when no sanitizer
# spoke, no signal ended it and it ended within a minute.
clean_run() {
  local log=$work/log status=0
  timeout 60 "$@" >/dev/null 2>"$log" || status=$?
  if [ "$status" -ge 86 ] || grep -qE 'Sanitizer|runtime error:' "$log"; then
    sed -n '1,40p' "$log" >&2
    return 1
  fi
  return 0
}

# vorana_documents picks the extension by its first byte from this list.
document_extensions=(txt html mht xml doc rtf ppt xls pdf docx xlsx pptx odt ods odp jtd wk1 oa2)

# Copies each input of a target into a folder of its own, the target's
# leading switch bytes dropped, named with an extension the programs know.
stage() {
  local target=$1 skip=$2 extension=$3 folder=$work/files/$1 sources=$work/sources/$1 n=0 input name
  rm -rf "$folder" "$sources"
  mkdir -p "$folder" "$sources"
  while IFS= read -r input; do
    [ -r "$input" ] || continue  # a corpus that a fuzzer is merging loses files
    n=$((n + 1))
    name=$extension
    if [ "$extension" = by-first-byte ]; then
      name=${document_extensions[$(( $(od -An -tu1 -N1 "$input" | tr -d ' ' || echo 0) % ${#document_extensions[@]} ))]}
    fi
    tail -c +$((skip + 1)) "$input" > "$folder/input-$n.$name"
    echo "$input" > "$sources/input-$n"
  done < <(inputs_of "$target")
  replayed=$((replayed + n))
}

report() {
  local file=$2 target
  target=$(basename "$(dirname "$file")")
  echo "replay: $1 fails on $file (from $(cat "$work/sources/$target/$(basename "${file%.*}")"))" >&2
  faults=$((faults + 1))
}

# All of a target's files in one run; when it fails, each alone, to name it.
replay_with() {
  local target=$1
  shift
  local files=("$work/files/$target"/input-*)
  [ -e "${files[0]}" ] || return 0
  clean_run "$@" "${files[@]}" && return 0
  local file
  for file in "${files[@]}"; do clean_run "$@" "$file" || report "$*" "$file"; done
}

for spec in vorana_pdf:0:pdf vorana_documents:2:by-first-byte vorana_text:1:txt word_document:1:doc rtf_text:0:rtf \
            ppt_presentation:1:ppt excel_workbook:1:xls lotus_worksheet:0:wk3 ichitaro_document:1:jtd \
            oasys_document:1:oa2 matsu_document:0:bun compound_file:0:doc; do
  IFS=: read -r target skip extension <<< "$spec"
  stage "$target" "$skip" "$extension"
  replay_with "$target" "$bin/vorana"
done

stage tozuri_convert 1 txt
for file in "$work/files/tozuri_convert"/input-*.txt; do
  [ -e "$file" ] || continue
  for command in c "t -s" "t -u" "t -j"; do
    # shellcheck disable=SC2086
    clean_run "$bin/tozuri" $command "$file" || report "tozuri $command" "$file"
  done
done

# Archives are dived as kelpra-cli dives a folder; a tag file is printed.
for kind in zip lzh tar cab rar; do
  stage archive_listing 0 "$kind"
  replay_with archive_listing "$bin/kelpra-cli" -C1 -K:a
done
stage arj_reader 0 arj
replay_with arj_reader "$bin/kelpra-cli" -C1 -K:a
stage tag_file 0 tax
for file in "$work/files/tag_file"/input-*.tax; do
  [ -e "$file" ] && { clean_run "$bin/kelpra-cli" "$file" || report kelpra-cli "$file"; }
done

echo "replay: $replayed inputs through the programs of $1, $faults faults" >&2
[ "$faults" -eq 0 ]
