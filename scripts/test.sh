#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
# Server-mode tests run against a Firebird server on loopback.
if [ "$(id -u)" -eq 0 ] && scripts/fb-server.sh start >/dev/null; then
  export TAV_FB_SERVER=1 TAV_FB_SERVER_DIR=/tmp/tav-fb-server
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/data/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j2 "$@"
# A bounded run of the RTF reader's fuzzer.
scripts/fuzz.sh 60
