#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for
# SECONDS (default 20) from a temporary copy of its seed corpus, so the
# committed corpus stays as it is. Fails on the first finding and names the
# input that caused it.
#   fuzz/run.sh [SECONDS] [NAME...]     NAME: deal_file, keys, ...
# BUILD_DIR picks the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=${BUILD_DIR:-build-fuzz}
CC=${CC:-clang-14} CXX=${CXX:-clang++-14} \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDD_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz -j 4

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in "${names[@]}"; do
  mkdir -p "$work/$name/corpus" "$work/$name/found"
  cp -r "fuzz/corpus/$name/." "$work/$name/corpus/"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$work/$name/found/" "$work/$name/corpus" >"$work/$name/log" 2>&1; then
    tail -n 40 "$work/$name/log"
    for input in "$work/$name/found/"*; do
      [ -f "$input" ] || continue
      echo "fuzz_$name: finding $(basename "$input"):"
      od -c "$input" | head -20
    done
    echo "fuzz_$name: FAILED"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
  echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, nothing found"
done
