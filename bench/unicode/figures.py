#!/usr/bin/env python3
"""Characters that Shift_JIS lacks in real Japanese documents, and whether
the words of HTML pages are found, in one run:

  bench/unicode/figures.py [BUILD_DIR] [REAL_DIR] [SAMPLED_WORDS]

REAL_DIR holds the unpacked Debian packages (texlive-lang-japanese,
debian-edu-doc-ja for the PDFs; lilypond-doc-html-ja, debian-policy-ja,
kicad-doc-ja for the HTML pages). The reference texts are pdftotext's and
python's html.parser's. For each reference text:
  before: its characters that code page 932 (python's cp932) lacks, each of
          which the converters used to give as "?" (two for one beyond the BMP
          in the UTF-16 paths);
  after:  the geta marks (beyond those of the text itself) that the text
          gives when vorana converts it, read as UTF-8.
Then SAMPLED_WORDS words of the pages (runs of letters, digits, kana or
kanji) are searched for with `kelpra-cli --html` in their own page.
Writes everything to bench/out/unicode/results.txt.
"""
import html.parser
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
REAL = sys.argv[2] if len(sys.argv) > 2 else "/work/real"
SAMPLES = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
OUT = os.path.join(ROOT, "bench", "out", "unicode")
GETA = "\u3013"


# Elements that end a line or a cell: the text on either side of them is
# not one word (html.parser itself joins it).
BLOCKS = {"p", "div", "br", "dt", "dd", "li", "td", "th", "tr", "table", "pre", "title", "ul", "ol", "blockquote",
          "h1", "h2", "h3", "h4", "h5", "h6"}


class PageText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.skip:
            self.skip -= 1
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def files(folders, suffix):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(REAL, folder)):
            for name in sorted(names):
                if name.endswith(suffix):
                    yield os.path.join(base, name)


def lacking(text):
    count = 0
    for c in text:
        try:
            c.encode("cp932")
        except UnicodeEncodeError:
            count += 1
    return count


def substitutes_after(text, scratch):
    with open(scratch, "w", encoding="utf-8") as f:
        f.write(text)
    out = subprocess.run([os.path.join(BUILD, "bin", "vorana"), scratch], capture_output=True).stdout
    return out.decode("utf-8", "replace").count(GETA) - text.count(GETA)


def measure(kind, texts, report):
    before = after = 0
    scratch = os.path.join(OUT, "reference.txt")
    for path, text in texts:
        b, a = lacking(text), substitutes_after(text, scratch)
        before, after = before + b, after + a
        if a:
            report.append(f"  {kind} {os.path.relpath(path, REAL)}: {b} lacking, {a} substitutes")
    return before, after


def pdf_texts():
    for path in files(["texlive-lang-japanese", "debian-edu-doc-ja"], ".pdf"):
        run = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True)
        yield path, run.stdout.decode("utf-8", "replace")


def html_texts():
    for path in files(["lilypond-doc-html-ja", "debian-policy-ja", "kicad-doc-ja"], ".html"):
        with open(path, "rb") as f:
            raw = f.read().decode("utf-8", "replace")
        parser = PageText()
        parser.feed(raw)
        yield path, "".join(parser.parts)


WORD = re.compile(r"[A-Za-z0-9]{3,}|[\u3041-\u30FF\u4E00-\u9FFF]{2,}")


def words_found(pages):
    rng = random.Random(30)
    picks = []
    for path, text in pages:
        picks += [(path, w) for w in WORD.findall(text)]
    picks = rng.sample(picks, min(SAMPLES, len(picks)))
    found, missed = 0, []
    cli = os.path.join(BUILD, "bin", "kelpra-cli")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(OUT, "config"), XDG_CACHE_HOME=os.path.join(OUT, "cache"),
               XDG_DATA_HOME=os.path.join(OUT, "data"))
    for path, word in picks:
        run = subprocess.run([cli, "--html", "-M0", "-K:" + word, path], capture_output=True, env=env)
        if run.returncode == 0:
            found += 1
        else:
            missed.append(f"  missed {word!r} in {os.path.relpath(path, REAL)}")
    return found, len(picks), missed


def main():
    os.makedirs(OUT, exist_ok=True)
    report = []
    pdf_before, pdf_after = measure("pdf", pdf_texts(), report)
    pages = list(html_texts())
    html_before, html_after = measure("html", pages, report)
    found, sampled, missed = words_found(pages)
    lines = [
        f"PDFs  ({len(list(files(['texlive-lang-japanese', 'debian-edu-doc-ja'], '.pdf')))} files): "
        f"{pdf_before} characters code page 932 lacks; {pdf_after} come out as the substitute",
        f"HTML  ({len(pages)} pages): {html_before} characters code page 932 lacks; "
        f"{html_after} come out as the substitute",
        f"words found by kelpra-cli --html in their page: {found} of {sampled} "
        f"({100.0 * found / max(sampled, 1):.2f} %)",
    ]
    with open(os.path.join(OUT, "results.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines + ["", "files with substitutes:"] + report + ["", "words not found:"] + missed) + "\n")
    print("\n".join(lines))
    print("details in", os.path.join(OUT, "results.txt"))


if __name__ == "__main__":
    main()
