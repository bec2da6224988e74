#!/usr/bin/env bash
# bench/table.sh [RUNS] [CORPUS]
#
# The README's speed table: zam beside fmt, par, nkf and iconv on the corpora that
# shared/bench/make-corpus.sh builds (en.txt, ja.sjis, ja.utf8), each in one hyperfine
# run (RUNS runs after 2 warm-ups, default 10, output to /dev/null, LC_ALL=C). Prints a
# Markdown table of the median wall time, the mean user+system CPU time and the input
# megabytes per CPU second: on a busy machine the CPU time varies much less than the wall
# time, and on a quiet one the two agree (one thread, the input in the page cache).
# Quicker than bench/run.sh, which times the 100 MB corpora and counts instructions.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-10}
CORPUS=$(cd "${2:-$ROOT/.corpus}" && pwd)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zam >/dev/null
ZAM="$ROOT/build/zam -/"
for tool in hyperfine par nkf; do
    command -v $tool >/dev/null || { echo "table.sh: $tool is missing (apt install $tool)" >&2; exit 1; }
done
export LC_ALL=C
unset PARINIT PARBODY PARPROTECT PARQUOTE
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

run() {   # FILE COMMAND...: one hyperfine run over the commands, on FILE in the corpus
    local file=$1; shift
    (cd "$CORPUS" && hyperfine -N --style none --warmup 2 --runs "$RUNS" \
        --export-json "$TMP/run.json" "$@" >/dev/null 2>&1)
    python3 - "$TMP/run.json" "$CORPUS/$file" "$ROOT/build/" <<'PY'
import json, os, sys
size = os.path.getsize(sys.argv[2])
for r in json.load(open(sys.argv[1]))["results"]:
    cpu = r["user"] + r["system"]   # means over the runs
    cmd = r["command"].replace(sys.argv[3], "")
    print(f"| `{cmd}` | {os.path.basename(sys.argv[2])} | {r['median']:.3f} | "
          f"{cpu:.3f} | {size / 1e6 / cpu:.0f} |")
PY
}

echo "| command | input | median s | CPU s | MB/s of CPU |"
echo "|---|---|---:|---:|---:|"
run en.txt "cat en.txt" "fmt -w 72 en.txt" "sh -c 'exec par w72 p0 s0 < en.txt'" \
    "$ZAM -w72 -f en.txt"
run ja.sjis "fmt -w 72 ja.sjis" "sh -c 'exec par w72 p0 s0 < ja.sjis'" \
    "nkf -S -s -f72 ja.sjis" "iconv -f CP932 -t UTF-8 ja.sjis" "$ZAM -w72 -f ja.sjis"
run ja.utf8 "fmt -w 72 ja.utf8" "nkf -W -w -f72 ja.utf8" "iconv -f UTF-8 -t CP932 ja.utf8" \
    "$ZAM -u -w72 -f ja.utf8"
