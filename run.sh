#!/usr/bin/env bash
# Builds the analyser and starts it in the current directory.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target ddanalyse >/dev/null
exec "$root/build/ddanalyse"
