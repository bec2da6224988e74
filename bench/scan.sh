#!/usr/bin/env bash
# bench/scan.sh [ZAM]
#
# Time of the expression scanner on malformed groups and calls nested in one another:
# the fuzzing input fuzz/regress/expr-nested-groups-scanned-again (334 bytes, evaluated
# with the "?" option in quiet mode, nw, so that no error ends it early), and its first
# 250, 300 bytes, to show how the time grows with the text. Prints seconds of processor
# time per run. ZAM is the program to time (default: build/zam).
set -euo pipefail
cd "$(dirname "$0")/.."
ZAMBIN=${1:-build/zam}
INPUT=fuzz/regress/expr-nested-groups-scanned-again
TIMES=$(mktemp)
trap 'rm -f "$TIMES"' EXIT
for n in 250 300 334; do
    expr=$(head -c "$n" "$INPUT" | tr '\0' ' ')
    /usr/bin/time -o "$TIMES" -f '%U %S' "$ZAMBIN" -/ -nw "-?$expr" >/dev/null 2>&1
    secs=$(awk '{ print $1 + $2 }' "$TIMES")
    printf '%4d bytes  %6.2f s\n' "$n" "$secs"
done
