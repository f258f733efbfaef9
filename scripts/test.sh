#!/usr/bin/env bash
# Builds Valdor and runs every test headless, once in the normal build and once in a second build tree under
# AddressSanitizer and UndefinedBehaviorSanitizer; in the normal build each test program also runs shuffled with
# a few fixed seeds. Every test has a time limit.
#   bash scripts/test.sh              both trees
#   bash scripts/test.sh --normal     the normal tree and its shuffled runs only
#   bash scripts/test.sh --sanitize   the sanitizers' tree only
set -euo pipefail
cd "$(dirname "$0")/.."
trees=${1:---all}
case "$trees" in
  --all|--normal|--sanitize) ;;
  *) echo "usage: bash scripts/test.sh [--normal|--sanitize]" >&2; exit 2 ;;
esac
# The sanitizers' tree alone needs the packages, not the normal build.
if [ "$trees" = --sanitize ]; then bash scripts/setup.sh --packages; else bash scripts/setup.sh; fi
export QT_QPA_PLATFORM=offscreen

normal_tree() {
  local t=$SECONDS
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --schedule-random

  # Each test program once more as a whole, its tests shuffled, with a few fixed seeds: a test that leans on what
  # another one left behind fails here, and the seed repeats the order. Only failures are printed.
  for program in build/test_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    for seed in 3 5 7; do
      if ! GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" GTEST_BRIEF=1 timeout 600 "$program" >"build/shuffled.log" 2>&1; then
        cat build/shuffled.log
        echo "$program failed with its tests shuffled, seed $seed (--gtest_shuffle --gtest_random_seed=$seed)"
        exit 1
      fi
    done
  done
  echo "step tests: $((SECONDS - t)) s" >&2
}

sanitize_tree() {
  local t=$SECONDS
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVALDOR_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$(nproc)"
  echo "step sanitizers-build: $((SECONDS - t)) s" >&2
  t=$SECONDS
  # Qt keeps some allocations until the process ends; leaks are not what this run looks for.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 600 --schedule-random
  echo "step sanitizers-tests: $((SECONDS - t)) s" >&2
}

[ "$trees" = --sanitize ] || normal_tree
[ "$trees" = --normal ] || sanitize_tree
