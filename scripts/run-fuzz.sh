#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Fuzzes the print check's readers (fuzz/): builds the libFuzzer targets with
# clang into build-fuzz/, writes the seed corpus with the tests' fixtures, runs
# every target SECONDS (default 300) side by side and prints its figures.
# The corpus grows across runs in build-fuzz/corpus/<target>; this run's
# findings land in build-fuzz/artifacts/<target>. Exits 1 when any target
# found a crash, timeout, leak or out-of-memory input. Not part of CI.
#   scripts/run-fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "usage: $0 [SECONDS_PER_TARGET]" >&2; exit 2; }
targets=(fuzz_scanimage fuzz_pdfpage fuzz_sitemap)
declare -A dict=([fuzz_pdfpage]=pdf.dict [fuzz_sitemap]=sitemap.dict)

bash scripts/install-deps.sh
bash scripts/install-deps.sh --fuzz

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQIRA_BUILD_TESTS=ON -DQIRA_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target qira_fuzz qira_fuzz_seeds >/dev/null

cd build-fuzz
rm -rf seeds artifacts logs
mkdir -p logs
# The seed writer is built against the sanitized core, but is not what is tested.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ./tests/qira_fuzz_seeds seeds 2>logs/seeds.log \
    || { cat logs/seeds.log >&2; exit 1; }

export LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
started=$(date -u +%Y-%m-%dT%H:%MZ)
pids=()
for t in "${targets[@]}"; do
    mkdir -p "corpus/$t" "artifacts/$t"
    extra=()
    [[ -n "${dict[$t]:-}" ]] && extra+=("-dict=../fuzz/${dict[$t]}")
    # Fork mode: a crash, timeout or OOM is kept as an artifact and the run
    # goes on; stderr closed, for libpng and libtiff write their complaints there.
    "./fuzz/$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -close_fd_mask=2 \
        -artifact_prefix="artifacts/$t/" "${extra[@]}" "corpus/$t" "seeds/$t" \
        >"logs/$t.log" 2>&1 &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

echo "Fuzzing run of $started, ${seconds} s per target (clang $(clang -dumpversion), $(nproc) cores)"
printf '%-16s %10s %8s %7s %7s %8s %s\n' target runs exec/s cov ft corpus "crash/leak/timeout/oom"
found=0
for t in "${targets[@]}"; do
    # The last status line: "#RUNS: cov: C ft: F corp: N exec/s E oom/timeout/crash: ..."
    line=$(grep -E '^#[0-9]+: cov: ' "logs/$t.log" | tail -n 1 || true)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$line")
    cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$line")
    ft=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$line")
    secs=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$line")
    eps=""
    if [[ "$runs" =~ ^[0-9]+$ && "$secs" =~ ^[0-9]+$ && "$secs" -gt 0 ]]; then
        eps=$((runs / secs))
    fi
    corpus=$(find "corpus/$t" -type f | wc -l)
    count() { find "artifacts/$t" -type f -name "$1-*" | wc -l; }
    c=$(count crash) l=$(count leak) to=$(count timeout) o=$(count oom)
    found=$((found + c + l + to + o))
    printf '%-16s %10s %8s %7s %7s %8s %s\n' "$t" "${runs:-?}" "${eps:-?}" "${cov:-?}" "${ft:-?}" \
        "$corpus" "$c/$l/$to/$o"
done
if [[ $found -gt 0 ]]; then
    echo "Findings in build-fuzz/artifacts/ (logs in build-fuzz/logs/):"
    find artifacts -type f ! -name 'slow-unit-*' | sort
    exit 1
fi
echo "No findings."
