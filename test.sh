#!/usr/bin/env bash
# Builds everything and runs every test. DD_SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer; BUILD_DIR picks the folder.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-build}
sanitize=OFF
[ "${DD_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DDD_SANITIZE=$sanitize >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
