// The process record: opinions, publications, appeals and occurrences.
#include "common/ci_string.h"
#include "procurement/sections/participantes/colunas.h"
#include "procurement/sections/participantes/participantes.h"

namespace tav::secoes {

using participantes::Colunas;
using participantes::Encerra;
using participantes::LinhaRegistro;
using participantes::LinhaTitulos;

namespace {

// The lines of one record: one or two one-row tables, each with its
// columns; the headings are written by the same layout.
using Linhas = std::vector<Colunas>;

// Each opinion takes two one-row tables: four columns of 120+90+120+40 = 370, then the full-width
// detail of 370. Keeping both totals at 370 keeps the stacked tables aligned. The Documento column
// lists two fields plus a " " entry that no other column has.
const Linhas& LinhasPareceres() {
  static const Linhas linhas = {
      {{120, "Responsavel", {"PARECERRESP"}},
       {90, "Documento", {"PARECERRESPTPDOC", "PARECERRESPDOC"}, " "},
       {120, "Tipo do Parecer", {"PARECER"}},
       {40, "Data", {"PARECERDT"}}},
      {{370, "Detalhamento do Parecer", {"DETALHE"}}},
  };
  return linhas;
}

// A single line per publication; each column shows two fields, one under the other, matching its
// two-line heading. The widths are 170+80+80+40 = 370.
const Linhas& LinhasPublicacoes() {
  static const Linhas linhas = {
      {{170, "Fornecedor\nDetalhamento", {"NOME", "NOMPUBL"}},
       {80, "Nº da Publicação\nFolhas", {"NROPUBL", "FOLHAS"}},
       {80, "Tipo da Publicação\nEdital", {"TIPOPUBL", "EDITAL"}},
       {40, "Data\nAto Oficial", {"DTPUB", "TIPOPUBL_ATO_OFICIAL"}}},
  };
  return linhas;
}

// Two lines per appeal: 190+60+60+60 = 370, then the 370-wide text of the appeal.
const Linhas& LinhasRecursos() {
  static const Linhas linhas = {
      {{190, "Responsavel", {"NOMEFOR"}},
       {60, "Data", {"DT_RECURSO"}},
       {60, "Hora", {"HR_RECURSO"}},
       {60, "Folhas", {"FOLHAS_RECURSO"}}},
      {{370, "Detalhamento da Interposição de Recurso", {"DESC_RECURSO"}}},
  };
  return linhas;
}

// A single line per occurrence: 50+50+270 = 370.
const Linhas& LinhasOcorrencias() {
  static const Linhas linhas = {
      {{50, "Dt. Ocorrência", {"DT_OCORRENCIA"}},
       {50, "Hr. Ocorrência", {"HR_OCORRENCIA"}},
       {270, "Descrição da Ocorrência", {"DESC_OCORRENCIA"}}},
  };
  return linhas;
}

// Writes a list of line tables: the heading lines once, then the lines of
// each record, stacked in order and widened together so that they stay
// aligned; nothing is written for an empty list.
void InsereLinhas(SecaoContexto& ctx, TdmLicDoc& m, data::Dataset& ds, const Linhas& linhas, int estilo) {
  // When there is no data, no tables are built, not even the headings.
  if (TemDados(m, ds)) {
    std::vector<Table> tabelas;
    // The heading tables come first, one per line of the layout, so the first linhas.size() tables
    // are the headings.
    for (const Colunas& colunas : linhas) tabelas.push_back(LinhaTitulos(colunas, estilo));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // Then come the record's lines, in layout order. For three opinions this gives 2 heading
      // tables plus 3×2 = 8 tables in all.
      for (const Colunas& colunas : linhas) tabelas.push_back(LinhaRegistro(colunas, ds, estilo));
    }
    // Marks as headings exactly as many leading tables as the layout has lines.
    MarcaTitulos(tabelas, linhas.size());
    InsereTabelas(ctx, std::move(tabelas), estilo);
  }
  // Encerra runs whether or not anything was written.
  Encerra(ds);
}

}  // namespace

// Each list generator loads its dataset through the module and hands that dataset, with its
// layout, to InsereLinhas.
void GerarListaPareceres(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaPareceres(proclic, sessao);
    InsereLinhas(ctx, m, m.cdsParecer, LinhasPareceres(), estilo);
  });
}

void GerarListaPublicacoes(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaPublicacoes(proclic, sessao);
    InsereLinhas(ctx, m, m.cdsPublicLic, LinhasPublicacoes(), estilo);
  });
}

void GerarListaRecursos(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaRecursosInterposicao(proclic, sessao);
    InsereLinhas(ctx, m, m.cdsRecursoInterposicaoLic, LinhasRecursos(), estilo);
  });
}

void GerarListaOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaOcorrencias(proclic, sessao);
    InsereLinhas(ctx, m, m.cdsListaOcorrencias, LinhasOcorrencias(), estilo);
  });
}

std::string GerarDescritivoOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int /*estilo*/) {
  return ComModulo(ctx, [&](TdmLicDoc& m) {
    std::string texto;
    m.impListaOcorrencias(proclic, sessao);
    data::Dataset& ds = m.cdsListaOcorrencias;
    // When there is no data the text stays empty, and the fallback sentence below replaces it.
    if (TemDados(m, ds)) {
      for (ds.First(); !ds.Eof(); ds.Next()) {
        // A blank goes between sentences, never before the first one.
        if (!texto.empty()) texto += " ";
        const std::string descricao = Texto(ds, "DESC_OCORRENCIA");
        // substr(0, 5) keeps "HH:MM" from a time such as "09:30:00". A shorter value is kept
        // whole, because the count is clamped.
        texto += "Às " + Texto(ds, "HR_OCORRENCIA").substr(0, 5) + "h do dia " +
                 Texto(ds, "DT_OCORRENCIA") + " " + descricao;
        // An empty description has no last character: it gets its "." too.
        if (descricao.empty() || descricao.back() != '.') texto += ".";
      }
    }
    Encerra(ds);
    // Every named record adds at least "Às ", so the fallback applies only when no record was
    // read.
    if (texto.empty()) texto = "Nenhuma ocorrência foi registrada.";
    return texto;
  });
}

}  // namespace tav::secoes
