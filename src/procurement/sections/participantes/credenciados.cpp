// Accredited bidders, their qualification and their signature lines.
#include <cstddef>

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "procurement/sections/participantes/colunas.h"
#include "procurement/sections/participantes/participantes.h"
#include "text/text_helpers.h"

namespace tav::secoes {

using participantes::Colunas;
using participantes::Encerra;
using participantes::Filtra;
using participantes::FiltroFornecedor;
using participantes::ModalidadeLeilao;

namespace {

// Heading of the preference column in the auction layout; the other layout starts its last heading
// with the same words, then adds "RG" and "Motivo".
constexpr std::string_view kPreferencia = "Preferência de contratação (art. 44 da LC 123/2006)";

// Auction layout: each column has a width, a heading with one line per field (in the same order)
// and the fields it shows. The widths add up to 20+150+50+60+80 = 360. The static is built on the
// first call, and every later call returns the same object.
const Colunas& ColunasCredenciadosLeilao() {
  static const Colunas colunas = {
      {20, "Código\nLances", {"CODIF", "LANCE"}},
      {150, "Proponente / Fornecedor\nRepresentante", {"NOME", "REPRESENTANTE"}},
      {50, "Tipo Empresa\nCPF", {"TIPO_EMPRESA", "CPF"}},
      {60, "CNPJ\nRG", {"INSMF", "RG"}},
      {80, kPreferencia, {"USA_PREFERENCIA"}},
  };
  return colunas;
}

// Non-auction layout: shows STATUS and OBS instead of the bids and the CNPJ. The widths add up to
// 20+150+40+150 = 360, the same total as the auction layout.
const Colunas& ColunasCredenciados() {
  static const Colunas colunas = {
      {20, "Código", {"CODIF"}},
      {150, "Proponente / Fornecedor\nRepresentante\nStatus", {"NOME", "REPRESENTANTE", "STATUS"}},
      {40, "Tipo Empresa\nCPF", {"TIPO_EMPRESA", "CPF"}},
      {150, "Preferência de contratação (art. 44 da LC 123/2006)\nRG\nMotivo", {"USA_PREFERENCIA", "RG", "OBS"}},
  };
  return colunas;
}

// Qualification layout, one field per column; 25+165+40+80+50 = 360.
const Colunas& ColunasHabilitacao() {
  static const Colunas colunas = {
      {25, "Código", {"CODIF"}},
      {165, "Proponente / Fornecedor", {"NOME"}},
      {40, "Tipo Empresa", {"TIPO_EMPRESA"}},
      {80, "Representante", {"REPRESENTANTE"}},
      {50, "Situação", {"SITUACAO"}},
  };
  return colunas;
}

// Only `selecao` is trimmed, so " S " matches "S"; `valor` is compared as given.
bool Selecao(std::string_view selecao, std::string_view valor) { return TrimView(selecao) == valor; }

// Keeps only the records whose USA_PREFERENCIA is 'Sim'.
void FiltraPreferencia(data::Dataset& ds) { Filtra(ds, "USA_PREFERENCIA='Sim'"); }

// The supplier filter of the descriptive texts, when a supplier is given.
void FiltraFornecedor(data::Dataset& ds, std::string_view codif) {
  // A blank or whitespace-only `codif` applies no filter, so every record stays.
  if (!TrimView(codif).empty()) Filtra(ds, FiltroFornecedor(codif));
}

// The separator before the current record in a sentence that names every
// record: none before the first, " e " before the last, ", " otherwise.
void Separa(std::string& texto, const data::Dataset& ds) {
  // An empty text means no record has been named yet. For three records A, B and C this gives "A",
  // then "A, B", then "A, B e C".
  if (texto.empty()) return;
  texto += ds.RecNo() == ds.RecordCount() ? " e " : ", ";
}

// 51 underscores: the line the representative signs on.
constexpr std::string_view kLinhaAssinatura = "\n\n\n___________________________________________________\n";

}  // namespace

// The bidder list is loaded, optionally cut to the preference claimants, and then written with the
// layout for the modality. Encerra closes the list in every case.
void GerarListaCredenciados(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                            std::string_view selecao) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaProponentes(proclic, sessao);
    data::Dataset& ds = m.qrProponentes;
    // The filter is applied only to an active list, and it is applied before TemDados so that the
    // check sees the filtered records.
    if (ds.Active() && Selecao(selecao, "S")) FiltraPreferencia(ds);
    if (TemDados(m, ds)) {
      const Colunas& colunas = ModalidadeLeilao(m) ? ColunasCredenciadosLeilao() : ColunasCredenciados();
      InsereTabela(ctx, participantes::TabelaLista(colunas, ds, estilo), estilo);
    }
    Encerra(ds);
  });
}

std::string GerarDescritivoCredenciamento(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                          int /*estilo*/, std::string_view selecao, std::string_view codif) {
  return ComModulo(ctx, [&](TdmLicDoc& m) {
    std::string texto;
    m.impListaProponentes(proclic, sessao);
    data::Dataset& ds = m.qrProponentes;
    if (!m.cdsLIC.Active() || m.cdsLIC.IsEmpty() || !ds.Active()) return texto;
    if (Selecao(selecao, "S")) FiltraPreferencia(ds);
    FiltraFornecedor(ds, codif);
    // Separa reads RecNo and RecordCount after filtering, so the " e " lands before the last
    // record that remains.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      Separa(texto, ds);
      // The pieces are the suite's own, doubled blanks included.
      if (!Trim(Texto(ds, "REPRESENTANTE")).empty()) {
        // With a representative: "ALFA (CNPJ)  representada pelo(a) Sr.(a.) JOÃO, CPF nº ... e RG
        // nº ...".
        texto += Texto(ds, "NOME") + " (" + Texto(ds, "INSMF") + ") " + " representada pelo(a) Sr.(a.) " +
                 Texto(ds, "REPRESENTANTE") + ", CPF nº " + Texto(ds, "CPF") + " e RG nº " +
                 Texto(ds, "RG");
      } else {
        texto += Texto(ds, "NOME") + " (" + Texto(ds, "INSMF") + "), " +
                 " sem representante para empresa em questão. ";
      }
    }
    // The closing "." is added only when at least one record was named, so an empty result stays
    // "".
    if (!texto.empty()) texto += ".";
    Encerra(ds);
    return texto;
  });
}

void GerarAssinaturaCredenciados(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaProponentes(proclic, sessao);
    data::Dataset& ds = m.qrProponentes;
    if (TemDados(m, ds)) {
      // Chooses which lines the signature has: representative, CPF, RG and company for auctions,
      // the company only otherwise.
      const bool leilao = ModalidadeLeilao(m);
      // Two signatures a row: an odd count leaves the last right cell empty.
      const auto linhas = static_cast<size_t>(text::Arredonda(ds.RecordCount() / 2.0, 0));
      Table tabela = MakeTable(linhas, {180, 180});
      for (ds.First(); !ds.Eof(); ds.Next()) {
        // RecNo counts from 1, so record n goes to row (n-1)/2 and column (n-1)%2. Records 1 and 2
        // fill row 0, and record 5 goes to row 2, column 0.
        const size_t n = static_cast<size_t>(ds.RecNo());
        // Every cell starts with three blank lines and then the line of underscores, so the name
        // sits under the line.
        std::string texto(kLinhaAssinatura);
        if (leilao) {
          texto += "Representante: " + Texto(ds, "REPRESENTANTE") + "\n" + "CPF.: " + Texto(ds, "CPF") +
                   "\n" + "RG.: " + Texto(ds, "RG") + "\n" + "Empresa: " + Texto(ds, "NOME");
        } else {
          texto += "Empresa: " + Texto(ds, "NOME");
        }
        AddCellText(tabela, (n - 1) / 2, (n - 1) % 2, texto, estilo, kParaLeft);
      }
      InsereTabela(ctx, std::move(tabela), estilo);
    }
    Encerra(ds);
  });
}

// The qualification list comes from impForHab into cdsFor, not from the bidder list.
void GerarListaHabilitacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                           std::string_view selecao) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impForHab(proclic, sessao);
    data::Dataset& ds = m.cdsFor;
    if (ds.Active()) {
      // "S" and "N" exclude each other, so at most one situation filter applies; any other value
      // keeps every bidder.
      if (Selecao(selecao, "S")) Filtra(ds, "SITUACAO = 'Habilitado'");
      if (Selecao(selecao, "N")) Filtra(ds, "SITUACAO = 'Inabilitado'");
    }
    if (TemDados(m, ds)) InsereTabela(ctx, participantes::TabelaLista(ColunasHabilitacao(), ds, estilo), estilo);
    Encerra(ds);
  });
}

// `estilo` is unused, and this text takes no selection. It returns "" when the list is not active.
std::string GerarDescritivoHabilitacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int /*estilo*/, std::string_view codif) {
  return ComModulo(ctx, [&](TdmLicDoc& m) {
    std::string texto;
    m.impForHab(proclic, sessao);
    data::Dataset& ds = m.cdsFor;
    if (!ds.Active()) return texto;
    FiltraFornecedor(ds, codif);
    for (ds.First(); !ds.Eof(); ds.Next()) {
      Separa(texto, ds);
      // Each record gives its name and situation, e.g. "ALFA Habilitado".
      texto += Texto(ds, "NOME") + " " + Texto(ds, "SITUACAO");
    }
    if (!texto.empty()) texto += ".";
    Encerra(ds);
    return texto;
  });
}

}  // namespace tav::secoes
