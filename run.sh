#!/usr/bin/env bash
# Builds the analyser and starts it in the current directory. Needs only a
# compiler, CMake and make, and installs those where they are missing.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/packages.sh"
dd_install "${dd_build_packages[@]}"
build="$root/${BUILD_DIR:-build}"
log="$build/run-build.log"
mkdir -p "$build"
if [ ! -x "$build/ddanalyse" ]; then
    echo "Building ddanalyse in $build (the first build takes up to a minute)..." >&2
fi
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ddanalyse; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed (its output is above and in $log)." >&2
    exit 1
fi
exec "$build/ddanalyse" "$@"
