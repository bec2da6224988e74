#!/usr/bin/env bash
# fuzz/campaign.sh TARGET SECONDS [libFuzzer flags...]
#
# fuzz/run.sh with the settings of a long campaign, where executions a second count most.
# Measured on the macro corpus (4,304 inputs, one pass): 34 s with run.sh's settings,
# 13 s with these.
# - No leak check after each input (-detect_leaks=0): libFuzzer runs it after every input
#   whose allocations and frees do not balance, and a run keeps some room for the next
#   (argument lists by nesting level, evaluation buffers), so about one input in ten paid
#   for a scan of the whole heap. The sanitizer's check at the end of the process stays.
# - The plain power schedule (-entropic=0): the entropic one spent a fifth of the time
#   updating its feature counts.
# - A smaller quarantine of freed memory and shorter allocation stacks for the reports.
# - Inputs of at most 2 KB (-max_len=2048): left to grow, the mutated inputs reached 4.7 KB
#   (1.8 KB on average in the differential target's campaign corpus) and every execution
#   paid for their length. Kept inputs longer than 2 KB (a few in a hundred) run here as
#   their first 2 KB; CI's step and merge.sh run them whole. Differential target: 117
#   executions a second before, 170-190 with it.
# - Memory: libFuzzer's own tables and the in-memory corpus grow with the executions (a
#   command run held 354 MB after 412,000 inputs while the program's heap stayed at 3 MB
#   between runs), so the bound on the process is 2 GB here; a single allocation of more
#   than 512 MB is still a finding.
# CI and short runs use run.sh as it stands (leak checks after every input included).
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=4}
target=${1:?target}
seconds=${2:?seconds}
shift 2
exec bash fuzz/run.sh "$target" "$seconds" -entropic=0 -detect_leaks=0 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -max_len=2048 "$@"
