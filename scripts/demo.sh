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

echo "== Lote 1 (Decretos Legislativos 3, 5 e 7/2026) gerado sem tela"
"$build/tools/host/tavernel-host" ZLQ --editor "$demo/tavernel-editor" --modulo ZLQ_LOTE \
  --usuario ADMIN --empresa 1 --tipo 2 --exercicio 2026 --ano 2026 --lote 1
echo "== Leis Ordinárias de 2026 exportadas em HTML"
"$build/tools/host/tavernel-host" ZLQ --editor "$demo/tavernel-editor" --modulo ZLQ_HTML \
  --usuario ADMIN --empresa 1 --tipo 1 --exercicio 2026 --ano 2026
echo "== Arquivos HTML em $demo/html/2026/html/:"; ls "$demo/html/2026/html/"
echo "== O Módulo Compras gera sem tela a ata do Pregão Presencial 5/2026 (tabelas de lances e classificação)"
"$build/tools/host/tavernel-host" KORV_COMPRAS --editor "$demo/tavernel-editor" \
  --empresa 1 --exercicio 2026 --ano 2026 --tipo 1 --numero 1 --grava-compras --sessao 1 \
  --licitacao 1 --proclic 000012/26 --chave 000012/26 --fornecedor "" --invisivel S
echo "== Publicação da Lei 12/2026 em $demo/arquivos/2026/html/"
ls "$demo/arquivos/2026/html/" 2>/dev/null || true
