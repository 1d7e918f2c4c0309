#!/usr/bin/env bash
# Pictures of the editor for review, written into a folder:
#   demo_janela.png   the editor's window on Lei 12/2026 of the demo database,
#                     merged as the secretariat host opens it (demo_janela.rtf:
#                     the document as the window showed it)
#   pagina_100.png, pagina_50.png   that document's page view, with its rulers,
#                     at 100 % and 50 %; janela.png, janela_zoom.png, rascunho.png,
#                     web.png, miniaturas.png, ribbon_N.png, capa.png, caixa.png,
#                     carregando.png: the window's other pictures of it
#   demo_pdf-1.png    the first page of its PDF (tavernel pdf) at 80 dpi
# The window runs on the display at hand, else on an Xvfb started here.
# Usage: scripts/screenshots.sh [folder]        (default: screenshots/)
# TAV_SCREENSHOTS_BUILD names the build folder (default: build-screenshots;
# an existing one is built as it is configured).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-screenshots}")
build=${TAV_SCREENSHOTS_BUILD:-build-screenshots}
mkdir -p "$out"

if ! command -v Xvfb >/dev/null || ! command -v pdftoppm >/dev/null; then
  apt-get install -y xvfb poppler-utils >/dev/null || { apt-get update >/dev/null && apt-get install -y xvfb poppler-utils >/dev/null; }
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j2 --target tavernel-editor tavernel-host tavernel editor_qt_screenshots

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1440x960x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$n"
fi
# A real window on the display, not the offscreen stand-in.
unset QT_QPA_PLATFORM TAVERNEL_SEM_TELA

# The demo databases, and folders of this run only: no other editor answers
# our hand-off, no recovery copy of another run is offered.
tools/demo/make-demo-db.sh "$work/demo" >/dev/null
ln -sf "$root/$build/src/app/tavernel-editor" "$work/demo/tavernel-editor"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

echo "== O Módulo Secretaria abre a Lei 12/2026; a janela é capturada e fechada"
rm -f "$out/demo_janela.png" "$out/demo_janela.rtf"
TAVERNEL_JANELA_MS=${TAV_SCREENSHOTS_MS:-6000} TAVERNEL_CAPTURA="$out/demo_janela.png" \
  "$build/tools/host/tavernel-host" ZLQ --editor "$work/demo/tavernel-editor" --limite 120 \
  --usuario ADMIN --empresa 1 --tipo 1 --exercicio 2026 --numero 12 --ano 2026 \
  --entidade "Câmara Municipal de Vila Serena" >"$work/host.log" 2>&1 || { cat "$work/host.log" >&2; exit 1; }
[ -f "$out/demo_janela.png" ] && [ -f "$out/demo_janela.rtf" ] || {
  echo "the editor wrote no picture:" >&2
  cat "$work/host.log" >&2
  exit 1
}

echo "== A vista de páginas do documento"
"$build/tests/ui/editor/editor_qt_screenshots" "$out" "$out/demo_janela.rtf" >/dev/null

echo "== O PDF do documento, primeira página"
"$build/tools/tavernel" pdf "$out/demo_janela.rtf" "$out/demo.pdf" >/dev/null
rm -f "$out"/demo_pdf-*.png
pdftoppm -png -r 80 -f 1 -l 1 "$out/demo.pdf" "$out/demo_pdf"

echo "== Capturas em $out/"
ls "$out"
