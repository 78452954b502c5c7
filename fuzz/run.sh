#!/usr/bin/env bash
# Runs the fuzz targets for SECONDS each, all at once, or only those named.
#
#   fuzz/run.sh SECONDS [TARGET...]     targets: see fuzz/entries.h
#
# They are built with clang, libFuzzer, ASan and UBSan in a build tree of
# their own (FUZZ_BUILD, default build-fuzz). The seeds are drawn from the files
# that tree's build makes (fuzz/seeds.sh) plus fuzz/seeds/ and
# fuzz/regressions/; each target's corpus grows in FUZZ_BUILD/fuzz-corpus/ from
# run to run. An input that crashes, leaks, hangs (TIMEOUT seconds, default
# 10) or runs out of memory is copied to fuzz/regressions/<target>/, which
# `make test` replays; the target then starts again for the rest of its
# time. The script ends with a table of executions and coverage per target
# and exits 1 when any input failed, a kept one included.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-6}
timeout=${TIMEOUT:-10}
all=(config_ini picture_bmp picture_png picture_jpg picture_ico wav settings_store device_script)
targets=("${@:-${all[@]}}")
max_restarts=10  # the same fault found again and again gains nothing

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTAMARIND_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets
bash fuzz/seeds.sh "$build/app" "$build/fuzz-seeds"

max_len() {
    case $1 in
        picture_* | wav) echo 65536 ;;
        config_ini) echo 16384 ;;
        device_script) echo 8192 ;;
        settings_store) echo 4096 ;;
    esac
}

# One target for its time; its log in FUZZ_BUILD/fuzz-logs/<target>.log. After
# a fault libFuzzer stops; the target starts again on its grown corpus.
# Seeds stay in the corpus even where they reach no new code of ours: the
# decoders inside Qt and SDL are not instrumented, and every picture kind
# is a different start for the mutations.
fuzz_one() {
    local target=$1 log="$build/fuzz-logs/$1.log"
    local findings="$build/fuzz-findings/$target/" corpus="$build/fuzz-corpus/$target"
    local end=$(($(date +%s) + seconds)) left
    mkdir -p "$corpus" "$findings" "fuzz/regressions/$target"
    : >"$log"
    while left=$((end - $(date +%s))) && [ "$left" -gt 0 ]; do
        # Qt's decoders warn on standard error about every damaged picture.
        if QT_LOGGING_RULES='*.warning=false' "$build/fuzz/fuzz_$target" \
            -max_total_time="$left" -timeout="$timeout" -rss_limit_mb=2048 \
            -max_len="$(max_len "$target")" -keep_seed=1 -print_final_stats=1 \
            -artifact_prefix="$findings" \
            "$corpus" "$build/fuzz-seeds/$target" "fuzz/regressions/$target" >>"$log" 2>&1; then
            break
        fi
    done
}

rm -rf "$build/fuzz-findings"
mkdir -p "$build/fuzz-logs"
echo "fuzzing ${targets[*]} for $seconds s each (logs in $build/fuzz-logs/)"
pids=()
for target in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$target" ] || { echo "no target $target" >&2; exit 2; }
    fuzz_one "$target" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

# Keep what was found, a few inputs a target and run (one fault is often
# found again and again); report per target.
new=0
failed=0
printf '%-15s %12s %8s %6s %7s %7s  %s\n' target executions exec/s cov ft corpus faults
for target in "${targets[@]}"; do
    kept=0
    found=$(find "$build/fuzz-findings/$target" -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    for file in $found; do
        name=$(basename "$file")
        [ ! -e "fuzz/regressions/$target/$name" ] && [ "$kept" -lt 3 ] || continue
        cp "$file" "fuzz/regressions/$target/$name"
        kept=$((kept + 1))
    done
    new=$((new + kept))
    log="$build/fuzz-logs/$target.log"
    runs=$(awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}' "$log")
    last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 || true)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
    faults=$(grep -cE 'Test unit written to .*/(crash|leak|timeout|oom)-' "$log" || true)
    failed=$((failed + faults))
    corpus=$(find "$build/fuzz-corpus/$target" -type f | wc -l)
    printf '%-15s %12s %8s %6s %7s %7s  %s\n' "$target" "$runs" "$((runs / seconds))" \
        "${cov:--}" "${ft:--}" "$corpus" "$faults (kept $kept)"
done
if [ "$failed" -gt 0 ]; then
    echo "$failed input(s) failed, $new of them new and kept in fuzz/regressions/" \
        "(see $build/fuzz-logs/)"
    exit 1
fi
