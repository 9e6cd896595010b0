#!/usr/bin/env bash
# Writes the sample documents of this folder: a web page, a mail with an
# ISO-2022-JP body, a web archive with a Base64 part, and one short text in
# each Japanese code. Needs only iconv and base64.
set -euo pipefail
cd "$(dirname "$0")"

text='日本語の全文検索ツールで探せるサンプルです。
二行目：ｶﾀｶﾅ（半角）とカタカナ、ひらがな、漢字。'

printf '%s\n' "$text" | iconv -f UTF-8 -t CP932 > text-sjis.txt
# ISO-2022-JP has no half-width katakana.
full_width=$(printf '%s\n' "$text" | sed 's/ｶﾀｶﾅ（半角）と//')
printf '%s\n' "$full_width" | iconv -f UTF-8 -t ISO-2022-JP > text-jis.txt
printf '%s\n' "$full_width" | iconv -f UTF-8 -t EUC-JP > text-euc.txt
printf '%s\n' "$text" > text-utf8.txt
{ printf '\xff\xfe'; printf '%s\n' "$text" | iconv -f UTF-8 -t UTF-16LE; } > text-utf16.txt

iconv -f UTF-8 -t CP932 > page.html <<'HTML'
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">
<title>サンプルページ</title>
<script>if (a < b) { document.write("</p>"); }</script>
</head>
<body>
<h1>見出し：検索の手引き</h1>
<p>この段落は<b>本文</b>です。&lt;タグ&gt;と&amp;記号も読めます。</p>
<table>
<tr><th>項目</th><th>値</th></tr>
<tr><td>形式</td><td>HTML</td></tr>
</table>
<ol>
<li>一つ目
<li>二つ目
<ul><li>入れ子の項目</ul>
</ol>
<p><ruby><rb>漢字</rb><rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby>に振り仮名。</p>
<pre>整形済み
  テキスト</pre>
</body>
</html>
HTML

subject=$(printf '会議のお知らせ' | iconv -f UTF-8 -t ISO-2022-JP | base64 -w0)
{
  printf 'From: sample@example.com\r\n'
  printf 'To: user@example.com\r\n'
  printf 'Subject: =?ISO-2022-JP?B?%s?=\r\n' "$subject"
  printf 'MIME-Version: 1.0\r\n'
  printf 'Content-Type: text/plain; charset=ISO-2022-JP\r\n'
  printf 'Content-Transfer-Encoding: 7bit\r\n'
  printf '\r\n'
  printf '皆様\n\n来週の会議は第二会議室で行います。\n資料を忘れずにお持ちください。\n' |
    iconv -f UTF-8 -t ISO-2022-JP | sed 's/$/\r/'
} > mail.eml

part=$(printf '<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"></head><body><h1>保存したページ</h1><p>ウェブアーカイブの本文です。</p></body></html>\n' | base64 -w 76)
{
  printf 'From: <Saved by a web browser>\r\n'
  printf 'Subject: =?utf-8?B?%s?=\r\n' "$(printf '保存したページ' | base64 -w0)"
  printf 'MIME-Version: 1.0\r\n'
  printf 'Content-Type: multipart/related;\r\n\ttype="text/html";\r\n\tboundary="----=_NextPart_000_0000"\r\n'
  printf '\r\n'
  printf 'This is a multi-part message in MIME format.\r\n\r\n'
  printf -- '------=_NextPart_000_0000\r\n'
  printf 'Content-Type: text/html;\r\n\tcharset="utf-8"\r\n'
  printf 'Content-Transfer-Encoding: base64\r\n'
  printf 'Content-Location: http://example.com/page.html\r\n'
  printf '\r\n'
  printf '%s\r\n' "$part" | sed 's/$/\r/' | tr -s '\r'
  printf -- '------=_NextPart_000_0000\r\n'
  printf 'Content-Type: image/png\r\n'
  printf 'Content-Transfer-Encoding: base64\r\n'
  printf 'Content-Location: http://example.com/logo.png\r\n'
  printf '\r\n'
  printf 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==\r\n'
  printf -- '------=_NextPart_000_0000--\r\n'
} > archive.mht
