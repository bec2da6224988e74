#!/usr/bin/env bash
# bench/macro.sh [RUNS]
#
# Speed of the macro language beside the same programs in awk (mawk, and gawk when
# installed), measured in one hyperfine run per program:
#   loop   a loop of 1,000,000 iterations adding to a variable
#   fib    a recursive function: Fibonacci of 24
#   calls  a macro called 100,000 times, each call producing a line of text
# zam reads its program as command lines of the input (r on, the period as mcmddot).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-3}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zam >/dev/null
ZAMBIN=$ROOT/build/zam
command -v hyperfine >/dev/null || { apt-get update -qq && apt-get install -y -qq hyperfine >/dev/null; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cat > "$WORK/loop.zam" <<'ZAM'
.for (i = 0; i < 1000000; i++) #x += i
.?x
ZAM
cat > "$WORK/loop.awk" <<'AWK'
BEGIN { for (i = 0; i < 1000000; i++) x += i; printf "%d\n", x }
AWK
cat > "$WORK/fib.zam" <<'ZAM'
.##fib(n) {
.if (n < 2) return n
.return fib(n - 1) + fib(n - 2)
.}
.?fib(24)
ZAM
cat > "$WORK/fib.awk" <<'AWK'
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
BEGIN { print fib(24) }
AWK
cat > "$WORK/calls.zam" <<'ZAM'
.##line(n) {
A line of text produced by a macro.
.}
.for (i = 0; i < 100000; i++) line i
ZAM
cat > "$WORK/calls.awk" <<'AWK'
function line(n) { print "A line of text produced by a macro." }
BEGIN { for (i = 0; i < 100000; i++) line(i) }
AWK

awks=()
for a in mawk gawk; do command -v "$a" >/dev/null && awks+=("$a"); done
cd "$WORK"
for prog in loop fib calls; do
    echo "== $prog"
    cmds=("$ZAMBIN -/ -r -#.mcmddot=46 $prog.zam")
    for a in "${awks[@]}"; do cmds+=("$a -f $prog.awk"); done
    hyperfine -N --style basic --warmup 1 --runs "$RUNS" --output=null "${cmds[@]}" 2>&1 |
        grep -E '^Benchmark|Time \(mean'
done
