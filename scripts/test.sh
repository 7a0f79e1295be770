#!/usr/bin/env bash
# Builds and runs every test: once in the release build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, and once in the checked
# build (every host pointer taken from the image and every use of decoded
# code checked).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALMIR_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/build.sh build-checked -DCMAKE_BUILD_TYPE=Release -DKALMIR_CHECKED=ON
ctest --test-dir build-checked --output-on-failure -j "$jobs"
echo "All tests passed."
