#!/usr/bin/env bash
# Builds ZAM and formats the bundled sample document, docs/sample.txt, to standard output.
# The sample is UTF-8, read and written in UTF-8 mode (-u). The options fold and fill it
# at 44 columns (-w44 -f), justify it (-aj) and put it on a page of 16 lines with a
# centred header and the page number below (-pg -pl16 -ph, -np: no form feed at the end).
# Options given to the script come after these: tools/sample.sh -w30 -aj0
set -euo pipefail
cd "$(dirname "$0")/.."
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target zam >/dev/null
./build/zam -/ -u -w44 -f -aj -pg -pl16 -np '-ph//ＺＡＭの見本//' "$@" docs/sample.txt
