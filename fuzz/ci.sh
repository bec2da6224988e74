#!/usr/bin/env bash
# The fuzzing step of CI: every target from its kept corpus (fuzz/corpus) and the seeds for
# a fixed number of inputs with a fixed seed, so a run that passes here passes again (at
# most 60 s a target).
# Fails on any finding. The timeout is 3 s here (1 s in campaigns) so that a slow or busy
# CI machine does not report a wall-clock timeout; a loop the input asks for is ended
# after 3 ms of processor time anyway.
set -euo pipefail
export FUZZ_TIMEOUT=${FUZZ_TIMEOUT:-3}
cd "$(dirname "$0")/.."
rm -rf build-fuzz/corpus build-fuzz/findings
for t in text command expr macro rules diff; do
    bash fuzz/run.sh "$t" 60 -seed=1 -runs=20000
done
