// Plain lists of a process: bidders, commission, released items,
// occurrences, opinions, publications, appeals, products.
#include "common/ci_string.h"
#include "procurement/data/lic_doc.h"
#include "procurement/data/lic_sql.h"
#include "procurement/data/lic_util.h"
#include "text/text_helpers.h"

namespace tav {

using namespace lic;

namespace {

// The trimmed session when one is given, otherwise null. The loaders bind SESSAO either way, even
// when their query text has no :SESSAO.
Value Sessao(std::string_view sessao) { return SessaoInformada(sessao) ? Value(Trim(sessao)) : Value(); }

}  // namespace

void TdmLicDoc::impForHab(std::string_view proclic, std::string_view sessao) {
  // Each loader returns quietly when the process does not open. The progress guard is made after
  // this check, so no window shows in that case.
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  // The query constants end where the process key is compared, so :NUMLIC is appended right after
  // them. This list also keeps only modality 'PP01'.
  std::string sql = std::string(kSqlForHab) + ":NUMLIC " + "AND CADLIC.MODLIC = 'PP01' ";
  if (SessaoInformada(sessao)) sql += "AND PROLICS.SESSAO = :SESSAO ";
  // ORDER BY goes last, after the optional session condition.
  Abre(cdsFor, sql + "ORDER BY DESFOR.NOMEFOR ", {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
}

void TdmLicDoc::impListaProponentes(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  std::string sql = std::string(kSqlProponentes) + ":NUMLIC ";
  if (SessaoInformada(sessao)) sql += "AND PROLICS.SESSAO = :SESSAO ";
  Abre(qrProponentes, sql + "ORDER BY PROLICS.NUMLIC, PROLICS.SESSAO, DESFOR.NOMEFOR, PROLICS.CODIF",
       {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
}

void TdmLicDoc::impListaComissao(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  // This loader binds the key as its decimal text, while the others pass the integer.
  Abre(cdsLicitComiss, std::string(kSqlComissao), {{"NUMLIC", std::to_string(ProcessKey())}});
}

void TdmLicDoc::impListaItensLiberadaPorProponente(std::string_view proclic, std::string_view sessao,
                                                   std::string_view codif) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  std::string sql = std::string(kSqlItensLiberados) + ":NUMLIC ";
  // The supplier parameter stays null when `codif` is blank, since the query then has no :CODIF.
  Value fornecedor;
  if (!TrimView(codif).empty()) {
    sql += "AND CADPRO.CODIF = :CODIF ";
    fornecedor = Trim(codif);
  }
  sql += "AND CADPRO.SUBEM = 1 AND CADLIC.COMP = '3' AND ((CADPRO.STATUS = 'C') OR (CADPRO.STATUS IS NULL)) ";
  Abre(cdsLicEncLib, sql + "ORDER BY CADPRO.NUMLIC, CADPRO.ITEM", {{"NUMLIC", ProcessKey()}, {"CODIF", fornecedor}});
}

void TdmLicDoc::impListaOcorrencias(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  std::string sql = std::string(kSqlOcorrencias) + ":NUMLIC ";
  if (SessaoInformada(sessao)) sql += "AND O.SESSAO = :SESSAO ";
  Abre(cdsListaOcorrencias,
       sql + "ORDER BY O.NUMLIC, O.SESSAO, O.DT_OCORRENCIA, O.HR_OCORRENCIA, O.COD_OCORRENCIA",
       {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
}

void TdmLicDoc::impListaPareceres(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  std::string sql = std::string(kSqlPareceres) + ":NUMLIC ";
  if (SessaoInformada(sessao)) sql += "AND SESSAO = :SESSAO ";
  Abre(cdsParecer, sql + "ORDER BY SESSAO, CODPARECER", {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
}

void TdmLicDoc::impListaPublicacoes(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  Abre(cdsPublicLic, std::string(kSqlPublicacoes), {{"NUMLIC", ProcessKey()}});
}

void TdmLicDoc::impListaRecursosInterposicao(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  // The session number is its digits: "2ª" gives 2. When there are no digits, or the digits do not
  // parse, session 1 is used.
  const std::string digitos = text::SoNumeros(sessao);
  int64_t numero = 1;
  if (!digitos.empty() && !fb::ParseInteger(digitos, &numero)) numero = 1;
  Abre(cdsRecursoInterposicaoLic, std::string(kSqlRecursos), {{"NUMLIC", ProcessKey()}, {"SESSAO", numero}});
}

void TdmLicDoc::impListaProdutos(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  const int64_t numlic = ProcessKey();
  // The index is cleared and the dataset closed before either path reopens it.
  cdsCadProLic.SetIndexFieldNames("");
  cdsCadProLic.Close();
  if (itensAgrup_) {
    // With grouped items, the source rows are read into cdsAux and folded into one row per product
    // in cdsCadProLic.
    Abre(cdsAux, std::string(kSqlProdutosAgrup) + ":NUMLIC " + "ORDER BY CADPROLIC.NUMLIC, CADPROLIC.ITEM",
         {{"NUMLIC", numlic}});
    // The product query is opened on key "-1" for its field layout. Its rows are then built from
    // cdsAux.
    Abre(cdsCadProLic, std::string(kSqlProdutos), {{"NUMLIC", "-1"}});
    // This index makes FindKey find the row already made for a product.
    cdsCadProLic.SetIndexFieldNames("NUMLIC;CADPRO");
    int contador = 0;
    for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
      if (cdsCadProLic.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("CADPRO")})) {
        cdsCadProLic.Edit();
        // A repeated product adds its quantity: two items of one CADPRO with QUAN1 3 and 5 become
        // one row with 8.
        Set(cdsCadProLic, "QUAN1", Num(cdsCadProLic, "QUAN1") + Num(cdsAux, "QUAN1"));
      } else {
        cdsCadProLic.Append();
        Set(cdsCadProLic, "NUMLIC", cdsAux.Get("NUMLIC"));
        // New rows are numbered 1, 2, ... in the order their products first appear. ITEM_MASK gets
        // the same number.
        Set(cdsCadProLic, "ITEM", ++contador);
        Copy(cdsCadProLic, cdsAux,
             {"LOTELIC", "NLOTELIC", "REDUZ", "NREDUZ", "PORCREDUZ", "MICROEMPRESA", "NMICROEMPRESA",
              "LOTEMICROEMPRESA", "VAMED1", "CADPRO", "DISC1", "DISCR1", "UNID1", "QUAN1", "VATOMED1", "CODCCUSTO",
              "ITEM_LC147"});
        Set(cdsCadProLic, "ITEM_MASK", contador);
      }
      cdsCadProLic.Post();
    }
    cdsAux.Close();
  } else {
    Abre(cdsCadProLic, std::string(kSqlProdutos), {{"NUMLIC", std::to_string(numlic)}});
  }
  // Both paths end on the same order: by lot, then by item.
  cdsCadProLic.SetIndexFieldNames("NUMLIC;LOTELIC;ITEM");
  cdsCadProLic.First();
}

void TdmLicDoc::impOcorrencia(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  Carregando progresso(editor_, "Carregando ...");
  const bool dada = SessaoInformada(sessao);
  // The session condition is added to both halves of the UNION, so item rows and bidder rows are
  // restricted alike.
  const std::string cond = dada ? "AND S.SESSAO = :SESSAO " : "";
  // The UNION is ordered by column position.
  const std::string sql = std::string(kSqlOcorrenciaItem) + ":NUMLIC " + cond + " " + "UNION " + " " +
                          std::string(kSqlOcorrenciaFor) + ":NUMLIC " + cond + "ORDER BY 1, 2, 3, 4, 5";
  // A row with CODIF -1 (an item row) stays only while its SITUACAO is not 'ACEITO'. Any other row
  // stays only while its STATUSFOR is not 'H'. TRIM ignores padding.
  constexpr std::string_view kFiltro =
      "(((TRIM(SITUACAO) <> 'ACEITO') AND (CODIF = -1)) OR ((TRIM(STATUSFOR) <> 'H') AND (CODIF <> -1)))";
  // Reset drops the previous load's filter and index before the new open.
  Reset(cdsOcorrencia);
  // Without grouped items, or with a global judgement, the union rows are shown as loaded.
  if (!itensAgrup_ || vGlobal_) {
    Abre(cdsOcorrencia, sql, {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
  } else {
    Abre(cdsAux, sql, {{"NUMLIC", ProcessKey()}, {"SESSAO", Sessao(sessao)}});
    Abre(cdsOcorrencia,
         std::string(kSqlOcorrenciaFor) + "-1 ORDER BY S.NUMLIC, S.SESSAO, S.ITEMP, PP.SUBEM, PP.CODIF");
    // Rows of one product fold into the first row of that product.
    cdsOcorrencia.SetIndexFieldNames("NUMLIC;CADPRO");
    // The bar counts cdsAux's rows. Parte redraws only about every hundredth of them.
    progresso.Etapa("Aguarde Agrupando...", cdsAux.RecordCount());
    int contador = 0;
    for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
      progresso.Parte(cdsAux.RecNo());
      if (cdsOcorrencia.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("CADPRO")})) {
        cdsOcorrencia.Edit();
        Set(cdsOcorrencia, "QUAN1", Num(cdsOcorrencia, "QUAN1") + Num(cdsAux, "QUAN1"));
      } else {
        cdsOcorrencia.Append();
        Copy(cdsOcorrencia, cdsAux, {"NUMLIC", "SESSAO"});
        // ITEMP is renumbered 1, 2, ... in first-seen product order.
        Set(cdsOcorrencia, "ITEMP", ++contador);
        Copy(cdsOcorrencia, cdsAux,
             {"ITEM", "CADPRO", "DISC1", "UNID1", "CODCCUSTO", "NCCUSTO", "LOTELIC", "NLOTELIC", "QUAN1", "COMP",
              "COMP_S", "ACEITO", "ADJUDICADO", "SITUACAO", "SUBEM", "CODIF", "NOME", "STATUSFOR", "NSTATUSFOR",
              "MOTIVOFOR"});
      }
      cdsOcorrencia.Post();
    }
    // The key index served only the lookups, so it is dropped before the filter is set.
    cdsOcorrencia.SetIndexFieldNames("");
    cdsAux.Close();
  }
  cdsOcorrencia.SetFilter(kFiltro);
  cdsOcorrencia.SetFiltered(true);
  // First is called only when the filter leaves rows.
  if (!cdsOcorrencia.IsEmpty()) cdsOcorrencia.First();
}

}  // namespace tav
