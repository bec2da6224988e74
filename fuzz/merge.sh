#!/usr/bin/env bash
# fuzz/merge.sh TARGET|all [--fresh]
#
# Adds the inputs a campaign left in build-fuzz/corpus/TARGET (and its findings' fixes'
# seeds in build-fuzz/seeds/TARGET) to the kept corpus fuzz/corpus/TARGET, keeping only
# those that reach code the kept corpus does not (libFuzzer's -merge=1). With --fresh the
# kept corpus is minimised as a whole: every input is weighed again and the smallest set
# that reaches the same code replaces it. Inputs longer than 8 KB are left out, and code
# is counted by the edges an input reaches, not by how often it passes them (measured on
# the text corpus: 1,361 inputs and 0.6 MB reach the edges that 5,120 inputs and 3.5 MB
# kept for their counts reached), so the corpora stay small in the repository. Run
# fuzz/run.sh first (it builds the targets).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target}
fresh=${2:-}
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
targets=("$target")
[ "$target" = all ] && targets=(text command expr macro rules diff)
for t in "${targets[@]}"; do
    bin=$PWD/build-fuzz/fuzz_$t
    [ -x "$bin" ] || { echo "merge.sh: build the targets first (fuzz/run.sh $t 0)" >&2; exit 2; }
    kept=fuzz/corpus/$t
    mkdir -p "$kept"
    sources=()
    for d in "build-fuzz/corpus/$t" "build-fuzz/seeds/$t"; do
        [ -d "$d" ] && sources+=("$PWD/$d")
    done
    before=$(find "$kept" -type f | wc -l)
    if [ "$fresh" = --fresh ]; then
        tmp=$(mktemp -d)
        nice -n 19 "$bin" -merge=1 -use_counters=0 -max_len=8192 -timeout="${FUZZ_TIMEOUT:-3}" -rss_limit_mb=512 \
            "$tmp" "$PWD/$kept" "${sources[@]}" >"build-fuzz/merge-$t.log" 2>&1 ||
            { tail -n 20 "build-fuzz/merge-$t.log" >&2; rm -rf "$tmp"; exit 1; }
        find "$kept" -type f -delete
        cp "$tmp"/* "$kept"/ 2>/dev/null || true
        rm -rf "$tmp"
    else
        nice -n 19 "$bin" -merge=1 -use_counters=0 -max_len=8192 -timeout="${FUZZ_TIMEOUT:-3}" -rss_limit_mb=512 \
            "$PWD/$kept" "${sources[@]}" >"build-fuzz/merge-$t.log" 2>&1 ||
            { tail -n 20 "build-fuzz/merge-$t.log" >&2; exit 1; }
    fi
    after=$(find "$kept" -type f | wc -l)
    echo "$t: $before inputs before, $after after ($(cat "$kept"/* 2>/dev/null | wc -c) bytes)"
done
