#!/usr/bin/env bash
# Runs fuzz harnesses of tests/fuzz built in the "fuzz" preset (clang, libFuzzer, ASan + UBSan).
#   scripts/fuzz.sh HARNESS SECONDS [JOBS]  one harness for SECONDS, with JOBS parallel jobs (default 1)
#   scripts/fuzz.sh --all SECONDS           every harness for SECONDS each, one job per core (the CI pass)
# Fails on a crash, a sanitizer report, a leak or a time-out. Inputs found to add coverage go to a
# scratch corpus under build/fuzz, never into the committed seeds; a failing input is kept beside it
# (build/fuzz/findings/HARNESS/) to be reduced and committed as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz.sh HARNESS SECONDS [JOBS] | scripts/fuzz.sh --all SECONDS" >&2
    exit 2
}
[ $# -ge 2 ] || usage
target="$1"
seconds="$2"
jobs="${3:-1}"
[[ "$seconds" =~ ^[0-9]+$ ]] && [[ "$jobs" =~ ^[0-9]+$ ]] || usage

scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j "${BM_JOBS:-$(nproc)}"

harnesses=$(sed -n 's/^set(BM_FUZZ_HARNESSES \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# One harness: `jobs` processes sharing one scratch corpus, seeded from the committed one.
run() {
    local harness="$1" secs="$2" n="$3"
    local root="$PWD" source="tests/fuzz/$harness"
    [ -d "$source" ] || { echo "no harness $harness (have: $harnesses)" >&2; return 2; }
    local work="build/fuzz/work/$harness" findings="build/fuzz/findings/$harness"
    mkdir -p "$work/corpus" "$findings"
    # Workers may add what they find to any corpus folder they are given: they get only the scratch one,
    # the seeds copied into it.
    cp -n "$source"/corpus/* "$work/corpus/"
    local dict=()
    [ -f "$source/$harness.dict" ] && dict=(-dict="$root/$source/$harness.dict")
    # With more than one job each worker logs to fuzz-N.log; their counts are summed for the README.
    local parallel=() counted=("$work"/run.log) logs=("$work"/run.log)
    [ "$n" -gt 1 ] && parallel=(-jobs="$n" -workers="$n")
    local status=0
    (cd "$work" && "$root/build/fuzz/tests/fuzz/fuzz_$harness" corpus "${dict[@]}" \
        -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$root/$findings/" \
        -print_final_stats=1 "${parallel[@]}" >run.log 2>&1) || status=$?
    if [ "$n" -gt 1 ]; then
        counted=("$work"/fuzz-*.log)
        logs+=("${counted[@]}")
    fi
    local runs
    runs=$(cat "${counted[@]}" 2>/dev/null | awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
    if [ "$status" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: " \
        "${logs[@]}" 2>/dev/null; then
        echo "FAIL $harness: see $work/ and $findings/"
        grep -hE "ERROR:|runtime error:|SUMMARY:|Test unit written" "${logs[@]}" 2>/dev/null | head -20
        return 1
    fi
    echo "ok   $harness: ${runs:-0} inputs in ${secs} s on $n job(s)"
}

if [ "$target" = "--all" ]; then
    cores="${BM_JOBS:-$(nproc)}"
    passed=0 failed=0
    for harness in $harnesses; do
        rm -f "build/fuzz/work/$harness"/fuzz-*.log
        if run "$harness" "$seconds" "$cores"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    done
    echo "fuzz: $passed passed, $failed failed"
    exit $((failed > 0))
fi
rm -f "build/fuzz/work/$target"/fuzz-*.log
run "$target" "$seconds" "$jobs"
