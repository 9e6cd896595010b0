#!/usr/bin/env bash
# How soon a dive on workers ends after Ctrl+C while one worker converts a
# huge PDF (300,000 pages, made by make_pages_pdf.py): SIGINT at several
# moments of the conversion, the time until kelpra-cli exits (goal: within
# 100 ms), against the time of the whole dive. Output to files.
#   bench/parallel/stop.sh     (results in build/bench-stop.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=${KELPRA_CLI:-$root/build/bin/kelpra-cli}
folder=/tmp/kelpra-bench-huge-pdf
[ -f "$folder/huge.pdf" ] || { mkdir -p "$folder"; python3 "$here/make_pages_pdf.py" "$folder/huge.pdf" 300000; }
python3 - "$cli" "$folder" <<'PY' | tee "$root/build/bench-stop.txt"
import os, signal, subprocess, sys, tempfile, time
cli, folder = sys.argv[1], sys.argv[2]
command = [cli, "-j", "4", "--max-lines", "100000000", "-K:kelpra", "-F:*.pdf", "-P:" + folder, "-S1"]
out = tempfile.mkdtemp()

def run(stop_after=None):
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

whole = run()
print(f"whole dive over {folder}: {whole:.2f} s")
for fraction in (0.1, 0.3, 0.5, 0.7):
    print(f"Ctrl+C at {fraction * whole:.2f} s: kelpra-cli ended {1000 * run(fraction * whole):.0f} ms later")
PY
