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
# 30-page list with a 1,000-row table and twenty two-page letters. Then the
# pagination of a few long documents written here (a ruled 1,000-row table
# of 21 pt rows under a repeated heading row, headings that keep with the
# next paragraph, footnotes, merged cells): page counts, and how many pages
# start with the same line as LibreOffice's. Our pages are TAV_PAGINACAO's
# (default "propria"). Last, a few documents written the way Word and
# LibreOffice write them (tests/fixtures/paginas), line by line
# (lado_a_lado.py).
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

echo "== Paginação, página a página"
export TAV_PAGINACAO=${TAV_PAGINACAO:-propria}
pag=$work/paginacao
mkdir -p "$pag/lo" "$pag/tav"
rtf_head='{\rtf1\ansi\deff0{\fonttbl{\f0 Times New Roman;}}\paperw11906\paperh16838\margl1440\margr1440\margt1440\margb1440 '
ruled='\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10'
lorem='A Comiss\u227?o Permanente de Licita\u231?\u227?o reuniu-se para examinar as propostas apresentadas pelos licitantes, observadas as condi\u231?\u245?es do edital.'
{
  printf '%s\n' "$rtf_head"
  for r in $(seq 0 1000); do
    hdr=; [[ $r == 0 ]] && hdr='\trhdr'
    printf '\\trowd\\trgaph108%s\\trrh420%s\\cellx3000%s\\cellx9000\n' "$hdr" "$ruled" "$ruled"
    printf '\\pard\\intbl\\f0\\fs20 linha %d\\cell item %d\\cell\\row\n' "$r" "$r"
  done
  printf '\\pard\\par}\n'
} >"$pag/tabela.rtf"
{
  printf '%s\n' "$rtf_head"
  for s in $(seq 1 60); do
    printf '\\pard\\keepn\\sb240\\b T\\u237?tulo %d\\b0\\par\n' "$s"
    for p in $(seq 1 $((s % 4 + 1))); do
      printf '\\pard\\qj\\sa120 Par\\u225?grafo %d.%d. ' "$s" "$p"
      for _ in $(seq 1 $(((s * p) % 5 + 1))); do printf '%s ' "$lorem"; done
      printf '\\par\n'
    done
  done
  printf '}\n'
} >"$pag/titulos.rtf"
{
  printf '%s\n' "$rtf_head"
  for p in $(seq 1 120); do
    printf '\\pard\\qj\\sa120 Nota %d: %s' "$p" "$lorem"
    if ((p % 3 == 0)); then
      printf '{\\super\\chftn}{\\footnote\\pard\\plain\\fs18{\\super\\chftn} Nota de rodap\\u233? %d. %s}' "$p" "$lorem"
    fi
    printf ' %s\\par\n' "$lorem"
  done
  printf '}\n'
} >"$pag/notas.rtf"
{
  printf '%s\n' "$rtf_head"
  for r in $(seq 0 400); do
    v='\clvmgf'; ((r % 3 != 0)) && v='\clvmrg'
    printf '\\trowd\\trgaph108%s%s\\cellx2000%s\\clmgf\\cellx5000%s\\clmrg\\cellx7000%s\\cellx9000\n' \
      "$v" "$ruled" "$ruled" "$ruled" "$ruled"
    printf '\\pard\\intbl\\f0\\fs20 grupo %d\\cell linha %d mesclada\\cell\\cell fim %d\\cell\\row\n' $((r / 3)) "$r" "$r"
  done
  printf '\\pard\\par}\n'
} >"$pag/mesclas.rtf"

soffice "$profile" --headless --convert-to pdf --outdir "$pag/lo" "$pag"/*.rtf >/dev/null 2>&1
first_line() { pdftotext -f "$2" -l "$2" "$1" - 2>/dev/null | grep -m1 -v '^[[:space:]]*$' || true; }
for f in "$pag"/*.rtf; do
  name=$(basename "${f%.rtf}")
  "$tavernel" pdf "$f" "$pag/tav/$name.pdf" >/dev/null 2>&1 || { echo "$name: tavernel pdf falhou"; continue; }
  lo_n=$(pages "$pag/lo/$name.pdf") tv_n=$(pages "$pag/tav/$name.pdf")
  same=0
  for n in $(seq 1 $((lo_n < tv_n ? lo_n : tv_n))); do
    [[ $(first_line "$pag/lo/$name.pdf" "$n") == "$(first_line "$pag/tav/$name.pdf" "$n")" ]] && same=$((same + 1))
  done
  printf "%-10s LibreOffice %4s páginas, tavernel %4s; páginas que começam na mesma linha: %s de %s\n" \
    "$name" "$lo_n" "$tv_n" "$same" "$lo_n"
done

echo "== Documentos como o Word e o LibreOffice os escrevem: cada linha no lugar do LibreOffice"
# Pairs of page images to look at: KEEP=1 keeps them under $work/lado_a_lado.
python3 "$root/bench/render/lado_a_lado.py" "$tavernel" "$work/lado_a_lado" --png \
  "$root"/tests/fixtures/paginas/*.rtf "$root"/tests/fixtures/rtf/lo_decreto_a5.rtf \
  "$root"/tests/fixtures/rtf/handmade_word_notes.rtf "$root"/tests/fixtures/rtf/handmade_word_nested.rtf
