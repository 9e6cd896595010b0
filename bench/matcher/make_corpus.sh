#!/usr/bin/env bash
# Generates the matcher benchmark's corpus: about 200 MB of Shift_JIS
# Japanese text with CR LF line ends, in files of about 1 MB.
#   make_corpus.sh [folder [megabytes]]   (default /tmp/kelpra-matcher-corpus, 200)
# The text is lines of a UTF-8 seed, converted once with iconv and shuffled
# with a fixed seed, so every run writes the same corpus. The benchmark
# keywords are 検索 and buffer (common), 稟議書 (8 lines a file) and kelpra
# (5 lines a file, in three cases); no line holds any of them twice.
set -euo pipefail
folder=${1:-/tmp/kelpra-matcher-corpus}
megabytes=${2:-200}
mkdir -p "$folder"
seed_utf8=$(mktemp)
seed_sjis=$(mktemp)
rare_utf8=$(mktemp)
rare_sjis=$(mktemp)
trap 'rm -f "$seed_utf8" "$seed_sjis" "$rare_utf8" "$rare_sjis"' EXIT

cat >"$seed_utf8" <<'SEED'
全文検索ツールは指定したフォルダーの中のファイルを一つずつ読み込みます。
日本語の文章では全角文字と半角文字が混在することがよくあります。
キーワードは大文字と小文字を区別せずに比較することもできます。
アーカイブの中のファイルも展開してから読み込むことができます。
読み込みバッファの大きさは設定で変更できますが、通常は百キロバイトです。
The read buffer holds one block of the file at a time.
見つかった行は結果リストに表示され、タグジャンプでエディタを開けます。
ｶﾀｶﾅの半角文字も全角文字と同じように扱うことができます。
改行やスペースを無視して検索すれば、途中で折り返された語句も見つかります。
東京都千代田区の会議室で、来週の月曜日に打ち合わせを行う予定です。
この資料は社外秘ですので、取り扱いには十分注意してください。
報告書の第三章では、売上高と営業利益の推移について説明しています。
Each block repeats the last bytes of the previous buffer in front.
春はあけぼの。やうやう白くなりゆく山ぎは、少しあかりて、紫だちたる雲の細くたなびきたる。
夏は夜。月のころはさらなり、闇もなほ、蛍の多く飛びちがひたる。
秋は夕暮れ。夕日のさして山の端いと近うなりたるに、烏の寝どころへ行くとて、三つ四つ、二つ三つなど、飛びいそぐさへあはれなり。
冬はつとめて。雪の降りたるは言ふべきにもあらず、霜のいと白きも、またさらでもいと寒きに。
ファイルの一覧を保存しておけば、あとから同じ結果を開き直すことができます。
正規表現モードでは、複数のキーワードを論理演算子で組み合わせられます。
メールの添付ファイルやＰＤＦ文書の中の文字列も対象になります。
Plain text files, archives and office documents are read the same way.
検索の途中でも、エスケープキーを押せばいつでも中止できます。
ＡＢＣ株式会社　営業部　第二課　山田太郎様
平成十二年四月一日から施行する。ただし、第五条の規定は公布の日から施行する。
SEED
iconv -f UTF-8 -t CP932 "$seed_utf8" >"$seed_sjis"
# Rare lines: the first goes into every file 8 times, the others 5 times in turn.
cat >"$rare_utf8" <<'RARE'
稟議書は今週中に部長の決裁を受けてから経理部へ回してください。
The Kelpra index is rebuilt every night.
KELPRA reads archives and office documents as well.
Run kelpra again after the folders have moved.
RARE
iconv -f UTF-8 -t CP932 "$rare_utf8" >"$rare_sjis"

python3 - "$seed_sjis" "$folder" "$megabytes" "$rare_sjis" <<'PY'
import random
import sys

seed_path, folder, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
def read_lines(path):
    return [line.rstrip(b"\r\n") + b"\r\n" for line in open(path, "rb") if line.strip()]

lines = read_lines(seed_path)
rare = read_lines(sys.argv[4])
rng = random.Random(20261215)
file_size = 1 << 20
for number in range(megabytes):
    chunks, size = [], 0
    while size < file_size:
        line = rng.choice(lines)
        chunks.append(line)
        size += len(line)
    for extra in [rare[0]] * 8 + [rare[1 + (number * 5 + i) % 3] for i in range(5)]:
        chunks.insert(rng.randrange(len(chunks) + 1), extra)
    with open(f"{folder}/part{number:04d}.txt", "wb") as out:
        out.write(b"".join(chunks))
PY
du -sh "$folder"
