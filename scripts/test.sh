#!/usr/bin/env bash
# Builds Valdor and runs every test headless, once in the normal build and once in a second build tree under
# AddressSanitizer and UndefinedBehaviorSanitizer. Every test has a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --schedule-random

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVALDOR_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$(nproc)"
# Qt keeps some allocations until the process ends; leaks are not what this run looks for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 600 --schedule-random
