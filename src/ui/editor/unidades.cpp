#include "ui/editor/unidades.h"

#include <cmath>

namespace tav::qt {

std::string_view NomeUnidade(Unidade u) {
  switch (u) {
    case Unidade::kPolegada: return "inch";
    case Unidade::kMm: return "mm";
    case Unidade::kCm: return "cm";
    case Unidade::kPicas: return "picas";
    case Unidade::kPixels: return "pixels";
    case Unidade::kPontos: return "points";
  }
  return "mm";
}

std::optional<Unidade> UnidadePorNome(std::string_view nome) {
  for (Unidade u : kUnidades)
    if (NomeUnidade(u) == nome) return u;
  return std::nullopt;
}

double MmPorUnidade(Unidade u) {
  switch (u) {
    case Unidade::kPolegada: return 25.4;
    case Unidade::kMm: return 1;
    case Unidade::kCm: return 10;
    case Unidade::kPicas: return 25.4 / 6;
    case Unidade::kPixels: return 25.4 / 96;
    case Unidade::kPontos: return 25.4 / 72;
  }
  return 1;
}

int CasasDecimais(Unidade u) {
  switch (u) {
    case Unidade::kPolegada: return 2;
    case Unidade::kCm: return 2;
    case Unidade::kMm: return 1;
    case Unidade::kPicas: return 1;
    case Unidade::kPixels: return 0;
    case Unidade::kPontos: return 1;
  }
  return 1;
}

Graduacao GraduacaoPara(Unidade u, double px_por_unidade, double min_px) {
  // Steps that read naturally: halves and quarters of an inch, 1-2-5 for
  // the metric and typographic units.
  static constexpr double kSeq[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  Graduacao g;
  if (px_por_unidade <= 0) return g;
  for (double r : kSeq) {
    g.rotulo = r;
    if (r * px_por_unidade >= min_px) break;
  }
  // Small marks between labels, none closer than 4 px: tenths, fifths or
  // halves (eighths, quarters or halves of an inch).
  static constexpr double kMetrico[] = {10, 5, 2, 1};
  static constexpr double kPolegadas[] = {8, 4, 2, 1};
  const auto& divisores = u == Unidade::kPolegada ? kPolegadas : kMetrico;
  g.passo = g.rotulo;
  for (double d : divisores) {
    if (g.rotulo / d * px_por_unidade >= 4) {
      g.passo = g.rotulo / d;
      break;
    }
  }
  return g;
}

}  // namespace tav::qt
