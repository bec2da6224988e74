#!/usr/bin/env bash
# Builds ZAM and formats the bundled sample document, docs/sample.txt, to standard output.
# ZAM reads and writes Shift-JIS; the sample is kept in UTF-8 and converted on the way.
# Options are passed on: tools/sample.sh -w40 -f
set -euo pipefail
cd "$(dirname "$0")/.."
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target zam >/dev/null
iconv -f UTF-8 -t CP932 docs/sample.txt | ./build/zam "$@" | iconv -f CP932 -t UTF-8
