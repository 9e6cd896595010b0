#!/usr/bin/env bash
# Writes the plain-text samples under samples/text/: Shift_JIS files (the
# program's own code) and a UTF-8 one, in a few folders. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/text"

sjis() { iconv -f UTF-8 -t CP932 > "$1"; }
sjis_crlf() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$1"; }

sjis_crlf 議事録.txt <<'TEXT'
第12回 企画会議 議事録
日時：2026年4月10日（金）14:00〜15:30
出席者：佐藤、鈴木、高橋、田中

1. 新製品の検索機能について
   全角・半角を区別しない検索が必要との意見が多数。
   ｶﾀｶﾅの半角表記でも見つかるようにする。
2. スケジュール
   ベータ版は６月末、正式版は９月を目標とする。
TEXT

sjis メモ/買い物.txt <<'TEXT'
買い物リスト
・牛乳　２本
・たまご　１パック
・コーヒー豆（ブラジル）
・ノート　Ａ４サイズ
TEXT

sjis メモ/readme.txt <<'TEXT'
Kelpra sample folder.
このフォルダには検索の練習用ファイルがあります。
キーワード「検索」や「ｶﾀｶﾅ」で探してみてください。
TEXT

sjis reports/report2025.txt <<'TEXT'
2025年度 活動報告
売上は前年比１１０％となりました。
新しい検索システムの導入により、資料探しの時間が半分になりました。
来年度も引き続きシステムの改善を進めます。
TEXT

cat > reports/notes-utf8.txt <<'TEXT'
UTF-8 で書かれたメモです。
検索システムの評価：全角ＡＢＣと半角ABCを同じに扱えるか確認する。
TEXT
