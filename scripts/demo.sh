#!/usr/bin/env bash
# The main job: builds the programs, makes the demo databases of the town of
# Vila Serena in ./demo and runs the editor on them as the suite's modules
# would (merge, save, publication, a batch, an HTML export, procurement
# minutes). The terminal gets a short account of each step, the merged
# values and where the files are; everything the programs print goes to
# demo/demo.log. With a screen ($DISPLAY) the editor opens on the merged
# law at the end. Any step that fails ends the script with a non-zero exit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build
demo=$root/demo
saida=$demo/saida
mkdir -p "$demo"
log=$demo/demo.log
: >"$log"

passo() { printf '\n== %s\n' "$*"; }
falha() {
  printf 'FALHOU: %s\n' "$*" >&2
  printf 'As últimas linhas de %s:\n' "$log" >&2
  tail -n 15 "$log" | sed 's/^/    /' >&2
  exit 1
}
# Runs a command with its output in the log, under a title in the log.
registra() {
  printf '\n### %s\n' "$*" >>"$log"
  "$@" >>"$log" 2>&1
}

passo "Pacotes do sistema e compilação (detalhes em $log)"
registra scripts/deps.sh || falha "instalação dos pacotes do Debian"
registra cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_TESTS=OFF \
  -DTAV_BUILD_BENCH=OFF || falha "configuração do CMake"
registra cmake --build "$build" -j2 || falha "compilação"
tav=$root/$build/tools/tavernel
host=$root/$build/tools/host/tavernel-host
echo "   tavernel, tavernel-editor e tavernel-host compilados em $build/"

passo "Bancos de demonstração da cidade de Vila Serena"
registra tools/demo/make-demo-db.sh "$demo" || falha "criação dos bancos de demonstração"
# The editor reads sis.ini and KORV.INI from its own folder.
ln -sf "$root/$build/src/app/tavernel-editor" "$demo/tavernel-editor"
rm -rf "$saida"
mkdir -p "$saida"
echo "   $demo/SIS.FDB (Secretaria), $demo/ARQ2026/KORV2026.FDB (Gestão), sis.ini, KORV.INI"

passo "Valores e datas por extenso"
valor=$("$tav" extenso 1.234,56 2>>"$log") || falha "tavernel extenso"
data=$("$tav" data-extenso 05/03/2018 2>>"$log") || falha "tavernel data-extenso"
echo "   1.234,56   -> $valor"
echo "   05/03/2018 -> $data"

# The steps below run without a window, even where there is a screen.
export TAVERNEL_SEM_TELA=1
estado=${XDG_STATE_HOME:-$HOME/.local/state}
# The host module of a step, with its output in the log.
modulo() { registra "$host" "$@"; }

passo "O Módulo Secretaria abre a Lei 12/2026: campos mesclados, gravada e publicada"
modulo ZLQ --editor "$demo/tavernel-editor" --usuario ADMIN --empresa 1 --tipo 1 --exercicio 2026 \
  --numero 12 --ano 2026 --entidade "Câmara Municipal de Vila Serena" || falha "abertura da Lei 12/2026"
registra "$tav" documento --pasta "$demo" --empresa 1 --ano 2026 --tipo 1 --numero 12 "$saida/lei-12-2026.rtf" ||
  falha "leitura da lei gravada"
registra "$tav" converter "$saida/lei-12-2026.rtf" "$saida/lei-12-2026.txt" || falha "conversão da lei para texto"
echo "   O texto gravado, com os valores do banco (número, datas, município, prefeito):"
tr -d '\r' <"$saida/lei-12-2026.txt" | sed -n '1,8p' | cut -c1-110 | sed 's/^/     | /'
registra "$tav" pdf --pdfa --titulo "Lei 12/2026" --autor "Câmara Municipal de Vila Serena" \
  "$saida/lei-12-2026.rtf" "$saida/lei-12-2026.pdf" || falha "exportação da lei para PDF"
echo "   PDF/A da lei: $saida/lei-12-2026.pdf"
publicada=$(ls "$demo/arquivos/2026/html/" 2>/dev/null || true)
[ -n "$publicada" ] || falha "a publicação da lei não deixou a página HTML"
echo "   Página publicada: $demo/arquivos/2026/html/$(echo "$publicada" | head -n 1)"

passo "Lote 1 (Decretos Legislativos 3, 5 e 7/2026) gerado sem tela"
modulo ZLQ --editor "$demo/tavernel-editor" --modulo ZLQ_LOTE --usuario ADMIN --empresa 1 --tipo 2 \
  --exercicio 2026 --ano 2026 --lote 1 || falha "geração do lote"
echo "   Decretos mesclados e gravados no banco da Secretaria"

passo "Leis Ordinárias de 2026 exportadas em HTML"
modulo ZLQ --editor "$demo/tavernel-editor" --modulo ZLQ_HTML --usuario ADMIN --empresa 1 --tipo 1 \
  --exercicio 2026 --ano 2026 || falha "exportação HTML"
html=$(ls "$demo/html/2026/html/" 2>/dev/null || true)
[ -n "$html" ] || falha "a exportação HTML não deixou arquivos"
echo "   $(echo "$html" | wc -l) arquivos em $demo/html/2026/html/: $(echo "$html" | tr '\n' ' ')"

passo "O Módulo Compras gera sem tela a ata do Pregão Presencial 5/2026"
modulo KORV_COMPRAS --editor "$demo/tavernel-editor" --empresa 1 --exercicio 2026 --ano 2026 --tipo 1 \
  --numero 1 --grava-compras --sessao 1 --licitacao 1 --proclic 000012/26 --chave 000012/26 \
  --fornecedor "" --invisivel S || falha "geração da ata"
registra "$tav" documento --pasta "$demo" --compras --tipo 1 --numero 1 --chave 000012/26 "$saida/ata-pregao-5-2026.rtf" ||
  falha "leitura da ata gravada"
registra "$tav" pdf --titulo "Ata do Pregão Presencial 5/2026" "$saida/ata-pregao-5-2026.rtf" \
  "$saida/ata-pregao-5-2026.pdf" || falha "exportação da ata para PDF"
echo "   Ata com as tabelas de lances e classificação: $saida/ata-pregao-5-2026.pdf"

passo "Pronto"
echo "   Lei mesclada:      $saida/lei-12-2026.pdf (e .rtf)"
echo "   Ata de Compras:    $saida/ata-pregao-5-2026.pdf"
echo "   Páginas HTML:      $demo/html/2026/html/ e $demo/arquivos/2026/html/"
echo "   Registro do editor: $estado/tavernel/editor.log"
echo "   Saída dos programas: $log"
echo "   Diagnóstico da instalação: (cd $demo && $tav diagnostico)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  passo "Abrindo o editor na Lei 12/2026 (feche a janela para terminar)"
  unset TAVERNEL_SEM_TELA
  modulo ZLQ --editor "$demo/tavernel-editor" --usuario ADMIN --empresa 1 --tipo 1 --exercicio 2026 \
    --numero 12 --ano 2026 --entidade "Câmara Municipal de Vila Serena" --limite 86400 ||
    falha "o editor terminou com erro"
fi
