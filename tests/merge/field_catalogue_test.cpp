// The four field catalogues, the data trees built from them and the choice
// of catalogue per run mode.
#include "merge/field_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tav::test {
namespace {

// One expected shape per catalogue. itens binds to the vector a catalogue function returns; the
// run-mode test compares the addresses of those vectors, so they are long-lived and the reference
// stays valid.
struct CasoCatalogo {
  const char* nome;
  const std::vector<std::string>& itens;
  size_t total;
  // Expected first and last lines; an empty string here means the list opens or closes with a
  // blank line.
  std::string primeiro;
  std::string ultimo;
  // Top-level nodes of the tree with the number of children of each.
  std::vector<std::pair<std::string, size_t>> grupos;
};

// The totals add up from the groups: for secretaria 11+1+10+25 = 47 placeholders, plus 4 headings
// and the closing blank line, give 52.
std::vector<CasoCatalogo> Casos() {
  return {
      {"secretaria",
       CatalogoSecretaria(),
       52,
       "===ENTIDADE===========================================",
       "",
       {{">>ENTIDADE", 11}, {">>SISTEMA", 1}, {">>DOCUMENTO", 10}, {">>CONTATO", 25}}},
      {"orcamento",
       CatalogoOrcamento(),
       28,
       "===ENTIDADE===========================================",
       "",
       {{">>ENTIDADE", 12}, {">>TOTALIZADORES", 8}, {">>TABELAS", 4}}},
      {"contrato",
       CatalogoContrato(),
       107,
       "",
       "",
       {{">>DADOS PADRAO", 12},
        {">>DADOS DO DOCUMENTO", 3},
        {">>DADOS DO CONTRATO", 35},
        {">>DADOS FORNECEDOR", 22},
        {">>DADOS DO ADITAMENTO / AJUSTE", 15},
        {">>LISTAS ", 7}}},
      {"compras",
       CatalogoCompras(),
       252,
       "",
       "{{ENT_SECRETARIO_FINANCAS_CARGO}}",
       {{">>DADOS PADRAO", 12},
        {">>DADOS DO DOCUMENTO", 3},
        {">>DADOS DAS SOLICITAÇÕES", 2},
        {">>DADOS DA LICITACAO", 65},
        {">>DADOS DA SESSÃO", 9},
        {">>LISTAS", 53},
        {">>COMISSÕES / PORTARIAS", 4},
        {">>MEMBROS DA COMISSÃO", 4},
        {">>SITUAÇÃO DO FORNECEDOR", 5},
        {">>SITUAÇÃO DO FORNECEDOR (IMPRIME POR PROPONENTE)", 12},
        {">>DADOS FORNECEDOR (IMPRIME POR PROPONENTE)", 25},
        {">>DADOS DA ENTIDADE", 5},
        {">>DADOS DA ENTIDADE (CARGOS)", 17}}},
  };
}

TEST(FieldCatalogue, CountsEndsAndTreeGroupsOfEachCatalogue) {
  for (const CasoCatalogo& c : Casos()) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(c.itens.size(), c.total);
    EXPECT_EQ(c.itens.front(), c.primeiro);
    EXPECT_EQ(c.itens.back(), c.ultimo);

    // The tree keeps one (group, children) pair per heading in list order; by the expected values
    // a heading's runs of '=' give way to a ">>" prefix on the group name.
    const DataTree tree = MontaArvoreDados(c.itens);
    ASSERT_EQ(tree.size(), c.grupos.size());
    for (size_t i = 0; i < tree.size(); ++i) {
      EXPECT_EQ(tree[i].first, c.grupos[i].first);
      EXPECT_EQ(tree[i].second.size(), c.grupos[i].second) << tree[i].first;
    }
  }
}

// Every line is a heading, a placeholder or empty; no placeholder is offered
// twice in one list; and each line lands in the tree once.
TEST(FieldCatalogue, EveryLineIsAHeadingAPlaceholderOrEmpty) {
  for (const CasoCatalogo& c : Casos()) {
    SCOPED_TRACE(c.nome);
    std::set<std::string> vistos;
    size_t placeholders = 0;
    for (const std::string& item : c.itens) {
      // Headings are the lines opening with "===", which also takes the "====" headings of the
      // procurement lists.
      if (item.empty() || item.compare(0, 3, "===") == 0) continue;
      // Five characters at least leave a non-empty name between "{{" and "}}", so substr(2, size -
      // 4) never runs short.
      ASSERT_GE(item.size(), 5u) << item;
      EXPECT_EQ(item.substr(0, 2), "{{") << item;
      EXPECT_EQ(item.substr(item.size() - 2), "}}") << item;
      const std::string nome = item.substr(2, item.size() - 4);
      EXPECT_EQ(nome.find_first_of("{}="), std::string::npos) << item;
      // insert returns false on a repeat, which flags a placeholder offered twice in one
      // catalogue.
      EXPECT_TRUE(vistos.insert(item).second) << "offered twice: " << item;
      ++placeholders;
    }
    size_t filhos = 0;
    for (const auto& [grupo, nomes] : MontaArvoreDados(c.itens)) {
      filhos += nomes.size();
      for (const std::string& n : nomes) EXPECT_TRUE(vistos.count("{{" + n + "}}")) << n;
    }
    // With no repeats, every child naming a known placeholder and equal counts mean each
    // placeholder lands in the tree exactly once.
    EXPECT_EQ(filhos, placeholders);
  }
}

// In the procurement lists every group closes with an empty line, except the
// last group of the bidding list.
TEST(FieldCatalogue, ProcurementGroupsCloseWithAnEmptyLine) {
  // Pointers, since an initializer list cannot hold references.
  for (const auto* itens : {&CatalogoContrato(), &CatalogoCompras()}) {
    for (size_t i = 1; i < itens->size(); ++i) {
      // Index 0 is left out: both procurement lists open with a blank line before their first
      // heading.
      if ((*itens)[i].compare(0, 3, "===") == 0) {
        EXPECT_EQ((*itens)[i - 1], "") << (*itens)[i];
      }
    }
  }
  EXPECT_EQ(CatalogoContrato().back(), "");
  EXPECT_NE(CatalogoCompras().back(), "");
}

TEST(FieldCatalogue, SpotChecksOfTheProcurementLists) {
  const std::vector<std::string>& compras = CatalogoCompras();
  EXPECT_EQ(compras[1], "====DADOS PADRAO==================");
  EXPECT_EQ(compras[2], "{{INSTITUICAO}}");
  const DataTree tree = MontaArvoreDados(compras);
  ASSERT_EQ(tree.size(), 13u);
  // The dotted, slashed and misspelt names stay as the suite spells them.
  const auto& licitacao = tree[3].second;
  EXPECT_EQ(licitacao.front(), "NRO PROC. LICITATORIO");
  EXPECT_EQ(licitacao.back(), "FICHAS");
  EXPECT_NE(std::find(licitacao.begin(), licitacao.end(), "VEICULO PUBLICAO"), licitacao.end());
  EXPECT_EQ(tree[5].second.back(), "DESCRITIVO_DE_OCORRENCIAS");
  // Index 10 is the supplier group printed per bidder, with 25 names.
  EXPECT_EQ(tree[10].second.front(), "CODIGO_FORN");
  EXPECT_EQ(tree[10].second[11], "INS_ESTATUAL_FRON");
  EXPECT_EQ(tree[10].second.back(), "REPRESENTANTE_FORN_RG");

  const DataTree contrato = MontaArvoreDados(CatalogoContrato());
  ASSERT_EQ(contrato.size(), 6u);
  EXPECT_EQ(contrato[2].second.front(), "NRO_CONTRATO");
  EXPECT_EQ(contrato[2].second.back(), "VEICULO_PUBLIC_CONTRATO");
  // The supplier group of a contract is the bidding one without the
  // representative.
  ASSERT_EQ(tree[10].second.size(), 25u);
  // The contract supplier group (22 names) must equal the first 22 of the bidding one, so the
  // three names it lacks are the bidding group's last three.
  EXPECT_EQ(contrato[3].second, std::vector<std::string>(tree[10].second.begin(), tree[10].second.begin() + 22));
  EXPECT_EQ(contrato[4].second.front(), "AD_NRO_TERMO");
  EXPECT_EQ(contrato[4].second.back(), "AD_ORGAO_OFICIAL");
  EXPECT_EQ(contrato[5].second.back(), "LISTA_ITENS_PEDIDOS_AGRUPADOS_DETALHADA");
}

// Addresses are compared, so the mode must pick the very same catalogue vector, not an equal copy.
// The contract flag matters only for "KORV_COMPRAS"; the mode match is exact and case-sensitive,
// so "korv_compras", "KORV_COMPRAS_VER" and the empty mode all fall back to the secretaria list.
TEST(FieldCatalogue, TheRunModeChoosesTheCatalogue) {
  struct Caso {
    std::string modo;
    bool contrato;
    const std::vector<std::string>* esperado;
  };
  const Caso casos[] = {
      {"ZLQ", false, &CatalogoSecretaria()},
      {"ZLQ_LOTE", false, &CatalogoSecretaria()},
      {"ZLQ_HTML", false, &CatalogoSecretaria()},
      {"ZLQ_VER", true, &CatalogoSecretaria()},
      {"", false, &CatalogoSecretaria()},
      {"KORV_COMPRAS_VER", true, &CatalogoSecretaria()},
      {"korv_compras", true, &CatalogoSecretaria()},
      {"KORV_ORCAMENTO", false, &CatalogoOrcamento()},
      {"KORV_ORCAMENTO", true, &CatalogoOrcamento()},
      {"KORV_CONTAS", false, &CatalogoOrcamento()},
      {"KORV_COMPRAS", false, &CatalogoCompras()},
      {"KORV_COMPRAS", true, &CatalogoContrato()},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(&CatalogoDoModo(c.modo, c.contrato), c.esperado) << c.modo << " contrato=" << c.contrato;
}

TEST(FieldCatalogue, OnlyControleContratoMarksAContractModel) {
  // Surrounding spaces and tabs are ignored, but the rest must be exactly "CONTRATO": lower case,
  // a plural or an inner space fail.
  const std::pair<const char*, bool> casos[] = {
      {"CONTRATO", true},  {"  CONTRATO   ", true}, {"CONTRATO\t", true}, {"contrato", false},
      {"CONTRATOS", false}, {"ADITIVO", false},     {"", false},          {"CONTRA TO", false},
  };
  for (const auto& [controle, esperado] : casos) EXPECT_EQ(EhModeloContrato(controle), esperado) << controle;
}

}  // namespace
}  // namespace tav::test
