#!/usr/bin/env bash
# How soon a dive on workers ends after Ctrl+C while one worker converts a
# huge document: a PDF of 300,000 pages (make_pages_pdf.py) and a Word
# document whose XML inflates to 200 MB (make_big_docx.py). SIGINT at
# several moments of each dive, the time until kelpra-cli exits (goal:
# within 100 ms), against the time of the whole dive. Output to files.
#   bench/parallel/stop.sh     (results in build/bench-stop.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
pdfs=/tmp/kelpra-bench-huge-pdf
docx=/tmp/kelpra-bench-big-docx
[ -f "$pdfs/huge.pdf" ] || { mkdir -p "$pdfs"; python3 "$here/make_pages_pdf.py" "$pdfs/huge.pdf" 300000; }
[ -f "$docx/big.docx" ] || { mkdir -p "$docx"; python3 "$here/make_big_docx.py" "$docx/big.docx" 200; }
python3 - "$cli" "$pdfs" "*.pdf" "$docx" "*.docx" <<'PY' | tee "$root/build/bench-stop.txt"
import os, signal, subprocess, sys, tempfile, time
cli = sys.argv[1]
out = tempfile.mkdtemp()

def run(command, stop_after=None):
    env = dict(os.environ, XDG_CACHE_HOME=tempfile.mkdtemp(dir=out))
    with open(os.path.join(out, "lines.txt"), "w") as lines:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=lines, stderr=subprocess.DEVNULL, env=env)
        if stop_after is None:
            process.wait()
            return time.perf_counter() - start
        time.sleep(stop_after)
        sent = time.perf_counter()
        process.send_signal(signal.SIGINT)
        process.wait()
        return time.perf_counter() - sent

for folder, files in zip(sys.argv[2::2], sys.argv[3::2]):
    command = [cli, "-j", "4", "--max-lines", "100000000", "-K:kelpra", "-F:" + files, "-P:" + folder, "-S1"]
    whole = run(command)
    print(f"whole dive over {folder} ({files}): {whole:.2f} s")
    for fraction in (0.1, 0.3, 0.5, 0.7):
        print(f"  Ctrl+C at {fraction * whole:.2f} s: kelpra-cli ended {1000 * run(command, fraction * whole):.0f} ms later")
PY
