#!/usr/bin/env bash
# bench/run.sh [RUNS]
#
# Speed of zam beside the tools a user might pick instead, on the corpora built by
# shared/bench/make-corpus.sh (kept in .corpus/, never committed):
#   1. throughput (MB/s) on en-big.txt and ja-big.sjis (about 100 MB each), in the same
#      hyperfine run as GNU fmt, nkf, fold and cat (shared/bench/anchors.sh);
#   2. instructions per input byte under callgrind on the first 1 MB of en.txt and ja.sjis,
#      which repeat exactly on a noisy machine; zam also with embedded commands on (-e)
#      and with 20 plain replacement rules whose first bytes are frequent in the text but
#      whose words are rare, beside its figure without rules;
#   3. UTF-8 mode: zam -u on ja.utf8 (and on 16 copies of it) beside the same run in
#      Shift-JIS between two iconv processes, in one hyperfine run each, and its
#      instructions per byte;
#   4. every speed target beside its anchor, as a ratio of instructions with its bound:
#      English against fmt, Japanese against nkf, UTF-8 mode against the Shift-JIS run
#      of the same text; then peak memory on the 100 MB inputs (at most 4 MB).
# ZAM_OPTS sets zam's options (default: fold and fill at 72 columns).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SHARED=$(cd "$ROOT/../shared/bench" && pwd)
CORPUS=$ROOT/.corpus
RUNS=${1:-5}
ZAM_OPTS=${ZAM_OPTS:--w72 -f}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zam >/dev/null
ZAMBIN=$ROOT/build/zam
[ -f "$CORPUS/en-big.txt" ] || "$SHARED/make-corpus.sh" "$CORPUS" >/dev/null
command -v valgrind >/dev/null || { apt-get update -qq && apt-get install -y -qq valgrind >/dev/null; }
command -v nkf >/dev/null || { apt-get update -qq && apt-get install -y -qq nkf >/dev/null; }

# -/ turns the progress line off.
echo "== throughput (zam $ZAM_OPTS)"
EXTRA_EN="$ZAMBIN -/ $ZAM_OPTS en-big.txt" EXTRA_JA="$ZAMBIN -/ $ZAM_OPTS ja-big.sjis" \
    "$SHARED/anchors.sh" "$CORPUS" "$RUNS"

echo
echo "== instructions per byte (callgrind, first 1 MB)"
head -c 1000000 "$CORPUS/en.txt" > "$CORPUS/en-1m.txt"
head -c 1000000 "$CORPUS/ja.sjis" > "$CORPUS/ja-1m.sjis"
count() {   # FILE COMMAND...: instructions per byte of FILE
    local file=$1; shift
    local log
    log=$(LC_ALL=C valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
          2>&1 >/dev/null | grep -E 'Collected' | awk '{print $NF}')
    awk -v n="$log" -v s="$(stat -c %s "$file")" 'BEGIN { printf "%8.1f", n / s }'
}
# Twenty words that occur two or three times in the first megabyte of each text, with
# first bytes that are frequent there (the Japanese ones are converted to cp932).
EN_WORDS="triggers autoremove overwritten symlinked worthwhile issuing cumbersome business
provider ftpmaster historic modifies duplication rsyslogd extracts lowercase nsswitch
grained usertags vulnerability"
JA_WORDS="てシステ のポイン らかにし とを期待 る文書パ をタイプ や類似の ステムイ ェルコマ ザー向け
ム管理に クトはフ ェアの自 象とする 貢献者は 作ろうと 略します 本文書は 効率的な 各コマン"
rules() {   # WORDS...: one -r option per word: the word in capitals (a Japanese word stays itself)
    local w
    for w in "$@"; do printf -- '-r/%s/%s/\n' "$w" "${w^^}"; done
}
mapfile -t EN_RULES < <(rules $EN_WORDS)
mapfile -t JA_RULES < <(rules $JA_WORDS | iconv -f UTF-8 -t CP932)
printf '%-34s %12s\n' command 'instr/byte'
for f in en-1m.txt ja-1m.sjis; do
    p=$CORPUS/$f
    printf '%-34s %12s\n' "zam $ZAM_OPTS $f" "$(count "$p" "$ZAMBIN" -/ $ZAM_OPTS "$p")"
    printf '%-34s %12s\n' "zam $ZAM_OPTS -e $f" "$(count "$p" "$ZAMBIN" -/ $ZAM_OPTS -e "$p")"
    printf '%-34s %12s\n' "zam $ZAM_OPTS -pg $f" "$(count "$p" "$ZAMBIN" -/ $ZAM_OPTS -pg "$p")"
    if [ "$f" = en-1m.txt ]; then set -- "${EN_RULES[@]}"; else set -- "${JA_RULES[@]}"; fi
    printf '%-34s %12s\n' "zam $ZAM_OPTS +20 rules $f" "$(count "$p" "$ZAMBIN" -/ $ZAM_OPTS "$@" "$p")"
    printf '%-34s %12s\n' "fmt -w 72 $f" "$(count "$p" fmt -w 72 "$p")"
    printf '%-34s %12s\n' "fold -s -w 72 $f" "$(count "$p" fold -s -w 72 "$p")"
    printf '%-34s %12s\n' "nkf -S -s -f72 $f" "$(count "$p" nkf -S -s -f72 "$p")"
    printf '%-34s %12s\n' "cat $f" "$(count "$p" cat "$p")"
done

echo
echo "== UTF-8 mode (zam -u $ZAM_OPTS beside iconv | zam | iconv)"
for i in $(seq 16); do cat "$CORPUS/ja.utf8"; done > "$CORPUS/ja16.utf8"
for f in ja.utf8 ja16.utf8; do
    (cd "$CORPUS" && LC_ALL=C hyperfine -N --warmup 1 --runs "$RUNS" --style basic \
        "$ZAMBIN -/ -u $ZAM_OPTS $f" \
        "sh -c 'iconv -f UTF-8 -t CP932 $f | $ZAMBIN -/ $ZAM_OPTS | iconv -f CP932 -t UTF-8'" \
        2>&1 | grep -E 'Benchmark|Time|faster|±' )
done
head -c 1000000 "$CORPUS/ja.utf8" > "$CORPUS/ja-1m.utf8"
printf '%-34s %12s\n' "zam -u $ZAM_OPTS ja-1m.utf8" \
    "$(count "$CORPUS/ja-1m.utf8" "$ZAMBIN" -/ -u $ZAM_OPTS "$CORPUS/ja-1m.utf8")"

# Each speed target beside its anchor, as the ratio of instructions (first 1 MB) the
# target sets a bound for, then peak memory on the 100 MB inputs.
echo
echo "== targets (callgrind instructions, first 1 MB)"
iconv -f UTF-8 -t CP932 "$CORPUS/ja-1m.utf8" > "$CORPUS/ja-1m-of-utf8.sjis"
total() {   # COMMAND...: instructions
    LC_ALL=C valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        grep -E 'Collected' | awk '{print $NF}'
}
target() {   # NAME BOUND ZAM-INSTR ANCHOR-INSTR ANCHOR-NAME
    awk -v n="$1" -v b="$2" -v z="$3" -v a="$4" -v an="$5" 'BEGIN {
        r = z / a
        printf "%-28s %12d  %-26s %12d  %6.3f  (at most %s) %s\n", n, z, an, a, r, b, r <= b ? "met" : "NOT MET" }'
}
printf '%-28s %12s  %-26s %12s  %6s\n' target zam anchor instructions ratio
en=$(total "$ZAMBIN" -/ $ZAM_OPTS "$CORPUS/en-1m.txt")
ja=$(total "$ZAMBIN" -/ $ZAM_OPTS "$CORPUS/ja-1m.sjis")
enu=$(total "$ZAMBIN" -/ -u $ZAM_OPTS "$CORPUS/en-1m.txt")
jau=$(total "$ZAMBIN" -/ -u $ZAM_OPTS "$CORPUS/ja-1m.utf8")
jas=$(total "$ZAMBIN" -/ $ZAM_OPTS "$CORPUS/ja-1m-of-utf8.sjis")
target "zam en-1m.txt" 0.75 "$en" "$(total fmt -w 72 "$CORPUS/en-1m.txt")" "fmt -w 72"
target "zam ja-1m.sjis" 0.40 "$ja" "$(total nkf -S -s -f72 "$CORPUS/ja-1m.sjis")" "nkf -S -s -f72"
target "zam -u en-1m.txt" 1.05 "$enu" "$en" "zam en-1m.txt"
target "zam -u ja-1m.utf8" 1.25 "$jau" "$jas" "zam (the same in Shift-JIS)"
awk -v z="$en" -v s="$(stat -c %s "$CORPUS/en-1m.txt")" \
    'BEGIN { printf "core path: %.1f instructions a byte of English\n", z / s }'

echo
echo "== peak memory (KB, at most 4096)"
for f in en-big.txt ja-big.sjis; do
    /usr/bin/time -f %M -o "$CORPUS/rss" "$ZAMBIN" -/ $ZAM_OPTS "$CORPUS/$f" >/dev/null
    printf '%-34s %8s\n' "zam $ZAM_OPTS $f" "$(cat "$CORPUS/rss")"
done
for i in $(seq 4); do cat "$CORPUS/ja16.utf8"; done > "$CORPUS/ja64.utf8"
/usr/bin/time -f %M -o "$CORPUS/rss" "$ZAMBIN" -/ -u $ZAM_OPTS "$CORPUS/ja64.utf8" >/dev/null
printf '%-34s %8s\n' "zam -u $ZAM_OPTS ja64.utf8 (100 MB)" "$(cat "$CORPUS/rss")"
rm -f "$CORPUS/ja64.utf8" "$CORPUS/rss"
