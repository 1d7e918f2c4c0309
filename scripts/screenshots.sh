#!/usr/bin/env bash
# Writes PNG pictures of the editor's main window (offscreen) into a folder
# for review. Usage: scripts/screenshots.sh [folder]   (default: screenshots/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots}
build=${TAV_SCREENSHOTS_BUILD:-build-screenshots}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target editor_qt_screenshots
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tests/editor/qt/editor_qt_screenshots" "$out"
echo "== Capturas em $out/"
