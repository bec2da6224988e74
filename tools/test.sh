#!/usr/bin/env bash
# Builds ZAM and runs the whole test suite (unit and end-to-end), first in the normal
# build, then under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

# The line-breaking property test reads the Japanese corpus; build it once when the
# corpus script is at hand (it downloads Debian documentation packages).
if [ ! -f .corpus/ja.sjis ] && [ -f ../shared/bench/make-corpus.sh ]; then
    bash ../shared/bench/make-corpus.sh .corpus >/dev/null || echo "test.sh: corpus not built; the property test will skip" >&2
fi

cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-san "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DZAM_SANITIZE=ON >/dev/null
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-san --output-on-failure -j "$jobs"
