#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60 per target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAV_BUILD_FUZZ=ON -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF -DTAV_BUILD_QT=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_rtf_reader
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus/. "$work/"
"$build/fuzz/fuzz_rtf_reader" -max_total_time="$seconds" -dict=fuzz/rtf.dict -print_final_stats=1 "$work" 2>&1 | tail -n 12
