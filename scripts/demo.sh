#!/usr/bin/env bash
# Builds the programs and runs the main job on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
tav="$build/tools/tavernel"
echo "== Valor por extenso";   "$tav" extenso 1234.56
echo "== Data por extenso";    "$tav" data-extenso 05/03/2018
echo "== Hora por extenso";    "$tav" hora-extenso 10:30
echo "== Máscara";             "$tav" mascara '#,##0.00' 1234567.891
hex=$("$tav" cripto-hex ABCD 'Prefeitura Municipal')
echo "== Cifra: $hex -> $("$tav" hex-texto ABCD "$hex")"
