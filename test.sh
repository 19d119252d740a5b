#!/usr/bin/env bash
# Builds everything and runs every test, installing what the tests need where
# it is missing. Prints the build's warnings, the output of failing tests and
# the closing count. DD_SANITIZE=1 builds with AddressSanitizer and
# UndefinedBehaviorSanitizer; BUILD_DIR picks the folder, BUILD_TYPE the
# CMake build type, JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
dd_install "${dd_build_packages[@]}" "${dd_test_packages[@]}"
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
sanitize=OFF
[ "${DD_SANITIZE:-0}" = 1 ] && sanitize=ON
mkdir -p "$build"

log="$build/test-build.log"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DDD_SANITIZE=$sanitize \
    -DDD_TESTS=ON -DDD_BENCH=ON && cmake --build "$build" -j "$jobs"; } >"$log" 2>&1; then
    grep -v -E '^\[ *[0-9]+%\] ' "$log"
    echo "The build failed (its output is above and in $log)."
    exit 1
fi
# A clean build is silent; warnings are shown with the file they are in.
grep -E -B2 -A6 'warning:' "$log" || true

log="$build/test-run.log"
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" >"$log" 2>&1 || status=$?
# Each test's start and pass lines are left out; failures keep their output.
grep -v -E '^Internal ctest changing into directory|^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' "$log" | sed '/./,$!d' || true
exit $status
