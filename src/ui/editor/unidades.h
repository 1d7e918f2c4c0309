// The measuring units of the rulers and the page set-up ("cmbUnits"): the
// window starts in millimetres; the choice applies to both rulers and to
// the margins dialog. Plain arithmetic, no Qt.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tav::qt {

enum class Unidade { kPolegada, kMm, kCm, kPicas, kPixels, kPontos };

// In the order the unit combo lists them, with the names it shows.
inline constexpr std::array<Unidade, 6> kUnidades = {Unidade::kPolegada, Unidade::kMm,     Unidade::kCm,
                                                     Unidade::kPicas,    Unidade::kPixels, Unidade::kPontos};
std::string_view NomeUnidade(Unidade u);
std::optional<Unidade> UnidadePorNome(std::string_view nome);

// Millimetres in one unit (pixels at 96 per inch, as the pages are laid out).
double MmPorUnidade(Unidade u);
inline double DeMm(double mm, Unidade u) { return mm / MmPorUnidade(u); }
inline double ParaMm(double valor, Unidade u) { return valor * MmPorUnidade(u); }
// Decimals worth showing for a length in this unit.
int CasasDecimais(Unidade u);

// The ruler's marks: a labelled mark every `rotulo` units and a small one
// every `passo` units, chosen so that labels stand at least `min_px` screen
// pixels apart when one unit takes `px_por_unidade` pixels.
struct Graduacao {
  double rotulo = 1;
  double passo = 1;
};
Graduacao GraduacaoPara(Unidade u, double px_por_unidade, double min_px = 40);

}  // namespace tav::qt
