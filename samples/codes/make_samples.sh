#!/usr/bin/env bash
# Writes the same Japanese text in the four codes that tozuri knows, for
#   tozuri c sample-euc.txt        (names the code)
#   tozuri t -s sample-euc.txt     (the same Shift_JIS bytes from every file)
# The text avoids half-width katakana, which ISO-2022-JP cannot hold.
set -euo pipefail
cd "$(dirname "$0")"
cat > sample-utf8.txt <<'TEXT'
漢字コード変換のサンプルです。
このファイルは同じ日本語の文章を、シフトJIS、EUC-JP、JIS、UTF-8の四つの符号で保存したものです。
「tozuri c」で符号を調べ、「tozuri t -s」でシフトJISに変換できます。
記号：〒※→○●□■△▲☆★、全角英数字：ＡＢＣ１２３、かな：ひらがなとカタカナ。
TEXT
iconv -f UTF-8 -t CP932 sample-utf8.txt > sample-sjis.txt
iconv -f UTF-8 -t EUC-JP-MS sample-utf8.txt > sample-euc.txt
iconv -f UTF-8 -t ISO-2022-JP sample-utf8.txt > sample-jis.txt
