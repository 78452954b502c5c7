#!/usr/bin/env bash
# Kills a settings writer ROUNDS times (default 10,000) at random moments,
# mostly inside writes, and after each kill starts the store again: every
# value must read as the last one written or the one being written, with
# no lock or temporary file left behind. It is the store's kill test
# (shell_tests) with its round count raised; it prints the counts of kills
# that hit a write and of what they left, and the time taken.
#
#   fuzz/store_kills.sh [ROUNDS]        BUILD: the build folder (build)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-10000}
build=${BUILD:-build}
make -s configure BUILD="$build"
cmake --build "$build" -j "${JOBS:-6}" --target shell_tests >/dev/null
start=$(date +%s)
TAMARIND_STORE_KILL_ROUNDS=$rounds "$build/tests/shell_tests" \
    --gtest_filter='*WriterKilledAtRandomMoments*' | grep -E 'kills|OK|FAILED|Failure' 
echo "$rounds rounds in $(($(date +%s) - start)) s"
