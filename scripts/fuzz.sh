#!/usr/bin/env bash
# Builds the fuzz tree build-fuzz/ (clang; libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every fuzz target of fuzz/ for SECONDS seconds (30 by default), FUZZ_JOBS of them at a time (2 by
# default). Each starts from its seed corpus fuzz/corpus/<target>/ and the inputs of earlier runs in
# build-fuzz/corpus/<target>/, where it keeps what it finds (the repository's seeds are only read). Fails
# when a target crashes, leaks, hangs or breaks one of its checks: the input is kept under
# build-fuzz/artifacts/<target>/ and the end of the target's log is printed.
#   bash scripts/fuzz.sh            # about 30 s a target
#   bash scripts/fuzz.sh 600        # ten minutes a target
#   FUZZ_TARGETS="csv xlsx" bash scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${FUZZ_JOBS:-2}
start=$(date +%s)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDOR_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets -j "${FUZZ_BUILD_JOBS:-$(nproc)}" >build-fuzz/build.log 2>&1 ||
  { tail -50 build-fuzz/build.log; echo "the fuzz tree did not build (build-fuzz/build.log)"; exit 1; }
built=$(date +%s)

targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}
mkdir -p build-fuzz/logs
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
run_one() {
  local t=$1
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
  if "build-fuzz/fuzz_$t" -max_total_time="$2" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$t/" \
      "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "$t: FAILED"
    return 1
  fi
}
export -f run_one
failed=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds" || failed=1
end=$(date +%s)
echo "fuzzing: $((end - start)) s in all ($((built - start)) s building, $((end - built)) s running $(echo $targets | wc -w) targets of ${seconds} s, ${jobs} at a time)"
if [ "$failed" -ne 0 ]; then
  for t in $targets; do
    if grep -q -E 'ERROR: |fuzz check failed|SUMMARY: ' "build-fuzz/logs/$t.log"; then
      echo "---- $t (build-fuzz/logs/$t.log)"
      grep -E -A30 'ERROR: |fuzz check failed' "build-fuzz/logs/$t.log" | head -60
      ls build-fuzz/artifacts/$t/
    fi
  done
  exit 1
fi
