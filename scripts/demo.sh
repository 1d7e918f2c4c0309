#!/usr/bin/env bash
# Builds the programs, makes the demo databases of the town of Vila Serena in
# ./demo and starts the editor on a demo document through the host simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2

demo=$PWD/demo
tools/demo/make-demo-db.sh "$demo" >/dev/null
# The editor reads sis.ini and KORV.INI from its own folder.
ln -sf "$PWD/$build/src/app/tavernel-editor" "$demo/tavernel-editor"

tav="$build/tools/tavernel"
echo "== O valor 1234.56 por extenso: $("$tav" extenso 1234.56)"
echo "== 05/03/2018 por extenso: $("$tav" data-extenso 05/03/2018)"

echo "== O Módulo Secretaria abre a Lei 12/2026 no editor"
"$build/tools/host/tavernel-host" ZLQ --editor "$demo/tavernel-editor" \
  --usuario ADMIN --empresa 1 --tipo 1 --exercicio 2026 --numero 12 --ano 2026 \
  --entidade "Câmara Municipal de Vila Serena"
