#!/usr/bin/env bash
# Times PDF export of the same RTF files by LibreOffice (headless
# --convert-to pdf) and by `tavernel pdf`, and prints page counts and whether
# both PDFs hold the same words. Each side runs RUNS times (default 5); the
# median run counts (VERBOSE=1 shows every run).
#
#   bench/render/compare_libreoffice.sh [BUILD_DIR]
#
# BUILD_DIR (default build-render-rel) must hold tools/tavernel and
# bench/render/bench_pdf of a Release build; bench_pdf writes the inputs: a
# 30-page list with a 1,000-row table and twenty two-page letters.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-render-rel}
tavernel=$build/tools/tavernel
bench=$build/bench/render/bench_pdf
for exe in "$tavernel" "$bench"; do
  [[ -x $exe ]] || { echo "missing $exe: build the Release targets tavernel and bench_pdf" >&2; exit 2; }
done
if ! command -v soffice >/dev/null; then
  apt-get install -y libreoffice-writer-nogui >/dev/null
fi
command -v pdfinfo >/dev/null || apt-get install -y poppler-utils >/dev/null

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
[[ -n ${KEEP:-} ]] || trap 'rm -rf "$work"' EXIT
echo "arquivos em $work"
in=$work/in lo=$work/lo tav=$work/tav
mkdir -p "$lo/cartas" "$tav/cartas"
"$bench" --write-inputs "$in" 2>/dev/null
# A profile of our own, so that a running LibreOffice does not take the job.
profile="-env:UserInstallation=file://$work/profile"
# One LibreOffice start first, so that neither side pays for the profile creation.
soffice "$profile" --headless --terminate_after_init >/dev/null 2>&1 || true

# Prints "wall_seconds cpu_seconds" of the command: the run of median wall
# time out of RUNS (default 5), so that one slow start of either side does
# not decide the figure.
timed() {
  : >"$work/times.txt"
  for _ in $(seq "${RUNS:-5}"); do
    /usr/bin/time -o "$work/time.txt" -f "%e %U %S" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time.txt" >>"$work/times.txt"
  done
  [[ -z ${VERBOSE:-} ]] || { printf "tempos (s, cpu):"; tr "\n" " " <"$work/times.txt"; echo; } >&2
  sort -n "$work/times.txt" | awk '{ line[NR] = $0 } END { print line[int((NR + 1) / 2)] }'
}
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
words() { pdftotext "$1" - 2>/dev/null | tr -s '[:space:]' '\n' | grep -v '^$' | sort; }
same_words() { if diff -q <(words "$1") <(words "$2") >/dev/null; then echo sim; else echo "não ($(diff <(words "$1") <(words "$2") | grep -c '^[<>]') palavras diferem)"; fi; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }

echo "== Lista de 30 páginas (tabela de 1.000 linhas)"
read -r lo_wall lo_cpu < <(timed soffice "$profile" --headless --convert-to pdf --outdir "$lo" "$in/lista.rtf")
read -r tv_wall tv_cpu < <(timed "$tavernel" pdf "$in/lista.rtf" "$tav/lista.pdf")
printf "LibreOffice:  %6ss (cpu %6ss)  %s páginas\n" "$lo_wall" "$lo_cpu" "$(pages "$lo/lista.pdf")"
printf "tavernel pdf: %6ss (cpu %6ss)  %s páginas\n" "$tv_wall" "$tv_cpu" "$(pages "$tav/lista.pdf")"
printf "mais rápido: %s (tempo), %s (cpu); mesmas palavras: %s\n" \
  "$(ratio "$lo_wall" "$tv_wall")" "$(ratio "$lo_cpu" "$tv_cpu")" "$(same_words "$lo/lista.pdf" "$tav/lista.pdf")"

echo "== Vinte cartas de duas páginas"
read -r lo_wall lo_cpu < <(timed soffice "$profile" --headless --convert-to pdf --outdir "$lo/cartas" "$in"/cartas/*.rtf)
pairs=()
for f in "$in"/cartas/*.rtf; do pairs+=("$f" "$tav/cartas/$(basename "${f%.rtf}").pdf"); done
read -r tv_wall tv_cpu < <(timed "$tavernel" pdf "${pairs[@]}")
lo_pages=0 tv_pages=0 differ=0
for f in "$lo"/cartas/*.pdf; do
  lo_pages=$((lo_pages + $(pages "$f")))
  tv_pages=$((tv_pages + $(pages "$tav/cartas/$(basename "$f")")))
  [[ $(same_words "$f" "$tav/cartas/$(basename "$f")") == sim ]] || differ=$((differ + 1))
done
printf "LibreOffice (uma chamada):   %6ss (cpu %6ss)  %s páginas\n" "$lo_wall" "$lo_cpu" "$lo_pages"
printf "tavernel pdf (uma chamada):  %6ss (cpu %6ss)  %s páginas\n" "$tv_wall" "$tv_cpu" "$tv_pages"
printf "mais rápido: %s (tempo), %s (cpu); cartas com palavras diferentes: %s\n" \
  "$(ratio "$lo_wall" "$tv_wall")" "$(ratio "$lo_cpu" "$tv_cpu")" "$differ"
echo "== Num só processo (bench_pdf)"
"$bench" --benchmark_filter='BM_PdfFromRtf_30PageList|BM_TwentyLetters' 2>/dev/null | grep '^BM_'
