#!/usr/bin/env bash
# fuzz/run.sh TARGET SECONDS [libFuzzer flags...]
#
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) in build-fuzz/ and fuzzes the
# target for SECONDS, starting from its kept corpus fuzz/corpus/TARGET and the seeds made
# from the end-to-end fixtures. New inputs land in build-fuzz/corpus/TARGET; fuzz/merge.sh
# adds those that reach new code to the kept corpus. A sanitizer report, a signal, an
# input that runs past 1 s or memory past 512 MB is a finding: the run stops with a
# non-zero status and leaves the input as build-fuzz/findings/TARGET/crash-* (or
# timeout-*, oom-*). TARGET is text, command, expr, macro, rules or diff, or "all" for each
# in turn. Only the summary is shown; the fuzzer's whole output, with its running counts,
# goes to build-fuzz/findings/fuzz-TARGET.log as it runs.
# For a long campaign: fuzz/campaign.sh text $((60*MINUTES)) (the same with settings for
# speed; see there).
# FUZZ_TIMEOUT (seconds, default 1) widens the timeout on a loaded machine.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target}
seconds=${2:?seconds}
shift 2
# The sanitizer keeps freed memory aside to catch late uses; 256 MB of it (its default) with
# the coverage tables brings a long run near the 512 MB bound, which would then report a
# memory finding that is only the quarantine.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAM_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" >build-fuzz/build.log 2>&1 ||
    { tail -n 30 build-fuzz/build.log >&2; exit 1; }

python3 fuzz/seeds build-fuzz/seeds
targets=("$target")
[ "$target" = all ] && targets=(text command expr macro rules diff)
for t in "${targets[@]}"; do
    [ -x "build-fuzz/fuzz_$t" ] || { echo "run.sh: no target $t" >&2; exit 2; }
    # Absolute paths: the targets work in a scratch folder of their own.
    corpus=$PWD/build-fuzz/corpus/$t
    findings=$PWD/build-fuzz/findings/$t
    kept=$PWD/fuzz/corpus/$t
    mkdir -p "$corpus" "$findings" "$kept"
    # Inputs that once were findings run first: each must end within the timeout.
    if compgen -G "fuzz/regress/$t-*" >/dev/null; then
        "build-fuzz/fuzz_$t" -timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=512 "$PWD"/fuzz/regress/"$t"-* \
            >"$findings/../regress-$t.log" 2>&1 ||
            { tail -n 20 "$findings/../regress-$t.log" >&2; echo "run.sh: regression in $t" >&2; exit 1; }
    fi
    echo "== fuzz_$t for ${seconds}s"
    "build-fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=512 \
        -dict="$PWD/fuzz/zam.dict" -artifact_prefix="$findings/" -print_final_stats=1 "$@" \
        "$corpus" "$kept" "$PWD/build-fuzz/seeds/$t" 2>&1 | tee "$findings/../fuzz-$t.log" | grep -E "^(#[0-9]+[[:space:]]+DONE|stat::|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written|Done|fuzz_diff:|  without:|  with:)" || true
    if compgen -G "$findings/*" >/dev/null; then
        echo "run.sh: finding in $t: $(ls "$findings")" >&2
        exit 1
    fi
done
