/*
 * Tests the commission sections against ProdutosFixture: the member list, the two-per-row
 * signature table, the one-sentence member summary, the principal member and the contract
 * signatories. Passing true as the second argument of Ctx gives the standard layout, which shrinks
 * the tag style to 7 points. Several tests also check that the cdsVer or cdsAux dataset is left
 * closed after the generator runs, including when its query fails.
 */
#include <gtest/gtest.h>

#include "produtos_fixture.h"

namespace tav {
namespace {

using test::AllRunsInStyle;
using test::CellText;
using test::GreyRows;
using test::RowParas;
using test::RowTexts;
using test::Widths;
using V = std::vector<std::string>;
using D = std::vector<double>;

// The same rule that opens every signature cell: three blank lines, 51 underscores, then a
// newline.
const std::string kLinha = "\n\n\n" + std::string(51, '_') + "\n";

class ComissaoTest : public test::ProdutosFixture {};

TEST_F(ComissaoTest, ListOfTheMembersWithTheOrdinanceDate) {
  // The standard layout, so the tag style ends at 7 points.
  auto ctx = Ctx(10, true);
  secoes::GerarListaComissao(ctx, "000010/26", "1", estilo_);
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0]->rows.size(), 4u);
  EXPECT_EQ(Widths(*t[0]), (D{40, 40, 130, 60, 50, 50}));
  EXPECT_EQ(RowTexts(*t[0], 0), (V{"Portaria", "Data", "Nome", "Cargo", "CPF", "RG"}));
  // Every member row repeats the ordinance number and its date, shown as dd/mm/yyyy.
  EXPECT_EQ(RowTexts(*t[0], 1), (V{"12/2026", "15/01/2026", "ANA", "Presidente", "CPF1", "RG1"}));
  EXPECT_EQ(RowTexts(*t[0], 3), (V{"12/2026", "15/01/2026", "RUI", "Membro", "CPF3", "RG3"}));
  EXPECT_EQ(RowParas(*t[0], 2), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  // The header and every second member row are grey.
  EXPECT_EQ(GreyRows(*t[0]), "G-G-");
  EXPECT_TRUE(AllRunsInStyle(*t[0], estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(ComissaoTest, NoCommissionNoTable) {
  // With no LICITCOMISS rows, neither the list nor the signature table is written.
  Run("DELETE FROM LICITCOMISS");
  auto ctx = Ctx();
  secoes::GerarListaComissao(ctx, "000010/26", "1", estilo_);
  secoes::GerarAssinaturaComissao(ctx, "000010/26", "1", true, estilo_);
  EXPECT_TRUE(Tabelas().empty());
}

TEST_F(ComissaoTest, SignatureLinesTwoPerRow) {
  // Members are listed by name: ANA, JOSÉ, LIA, MIA, RUI.
  struct Caso {
    int membros;
    bool documentos;
    size_t linhas;
    V celulas;  // names in reading order, "" for an empty cell
  };
  const Caso casos[] = {
      {1, false, 1, {"ANA", ""}},
      {3, true, 2, {"ANA", "JOSÉ", "RUI", ""}},
      {4, false, 2, {"ANA", "JOSÉ", "LIA", "RUI"}},
      {5, false, 3, {"ANA", "JOSÉ", "LIA", "MIA", "RUI", ""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.membros) + " members");
    // Each case rebuilds MEMBROS from scratch. The first member inserted is the Presidente.
    Run("DELETE FROM MEMBROS");
    const char* nomes[] = {"ANA", "JOSÉ", "RUI", "LIA", "MIA"};
    for (int i = 0; i < c.membros; ++i) Membro(i + 1, i == 0 ? "Presidente" : "Membro", nomes[i]);
    NovoDocumento();
    auto ctx = Ctx();
    secoes::GerarAssinaturaComissao(ctx, "000010/26", "1", c.documentos, estilo_);
    const auto t = Tabelas();
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0]->rows.size(), c.linhas);
    EXPECT_EQ(Widths(*t[0]), (D{180, 180}));
    V nomes_lidos;
    for (const Row& r : t[0]->rows) {
      for (const Cell& cell : r.cells) {
        const std::string texto = CellText(cell);
        if (texto.empty()) {
          nomes_lidos.push_back("");
          continue;
        }
        // A filled cell must start with the rule. The name is then the text up to the next
        // newline.
        ASSERT_EQ(texto.rfind(kLinha, 0), 0u) << texto;
        const std::string resto = texto.substr(kLinha.size());
        nomes_lidos.push_back(resto.substr(0, resto.find('\n')));
      }
    }
    EXPECT_EQ(nomes_lidos, c.celulas);
    // Signature rows are never grey.
    EXPECT_EQ(GreyRows(*t[0]), std::string(c.linhas, '-'));
  }
}

TEST_F(ComissaoTest, SignatureTextWithAndWithoutDocuments) {
  auto ctx = Ctx();
  // With documents, a cell holds name, CPF, RG, position and ordinance. Without them it holds only
  // name and position. Both calls write into the same document, giving two tables.
  secoes::GerarAssinaturaComissao(ctx, "000010/26", "1", true, estilo_);
  secoes::GerarAssinaturaComissao(ctx, "000010/26", "1", false, estilo_);
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(CellText(t[0]->rows[0].cells[0]),
            kLinha + "ANA\nCPF.: CPF1\nRG.: RG1\nCargo: Presidente\nPORTARIA: 12/2026 DE 15/01/2026");
  // RUI is the third of three members, so it starts row 1 and the cell beside it is empty.
  EXPECT_EQ(CellText(t[1]->rows[1].cells[0]), kLinha + "RUI\nCargo: Membro");
  EXPECT_EQ(CellText(t[1]->rows[1].cells[1]), "");
}

TEST_F(ComissaoTest, MembersInOneSentence) {
  // Commission 4 gets no members, commission 5 gets only ANA, and commission 99 does not exist.
  Ins("COMISSAO", "CODCOMISS", "4");
  Ins("COMISSAO", "CODCOMISS", "5");
  Membro(1, "Presidente", "ANA", 5);
  struct Caso {
    int comissao;
    const char* cargo;
    const char* cpf;
    const char* rg;
    const char* nome;
    const char* esperado;
  };
  const Caso casos[] = {
      {3, "", "", "", "SIM", "ANA; JOSÉ e RUI"},
      {3, "SIM", "", "", "SIM", "Presidente: ANA; Membro: JOSÉ e Membro: RUI"},
      {3, "SIM", "SIM", "SIM", "SIM",
       "Presidente: ANA, CPF: CPF1, RG: RG1; Membro: JOSÉ, CPF: CPF2, RG: RG2 e Membro: RUI, CPF: CPF3, RG: RG3"},
      {3, "", "", "", "", ""},
      {3, "sim", "", "", "SIM", "ANA; JOSÉ e RUI"},
      {5, "", "", "", "SIM", "ANA"},
      {4, "SIM", "", "", "SIM", ""},
      {99, "", "", "", "SIM", ""},
  };
  auto ctx = Ctx();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.comissao) + " " + c.cargo + "/" + c.cpf + "/" + c.rg + "/" + c.nome);
    EXPECT_EQ(secoes::GerarMembrosComissao(ctx, c.comissao, c.cargo, c.cpf, c.rg, c.nome), c.esperado);
  }
  // The sentence is built without writing any table, and the dataset is closed afterwards.
  EXPECT_FALSE(editor_->cdsVer.Active());
  EXPECT_TRUE(Tabelas().empty());
}

TEST_F(ComissaoTest, PrincipalMemberHasTheLowestCode) {
  Ins("COMISSAO", "CODCOMISS", "6");
  // ZÉ is inserted first and BIA sorts first by name. The principal member is BIA because it has
  // the lowest member code.
  Membro(2, "Membro", "ZÉ", 6);
  Membro(1, "Presidente", "BIA", 6);
  auto ctx = Ctx();
  EXPECT_EQ(secoes::ObterMembroPrincipal(ctx, 6), "BIA");
  EXPECT_EQ(secoes::ObterMembroPrincipal(ctx, 3), "ANA");
  // An unknown commission gives an empty name, not an error text.
  EXPECT_EQ(secoes::ObterMembroPrincipal(ctx, 99), "");
  EXPECT_FALSE(editor_->cdsVer.Active());
}

TEST_F(ComissaoTest, QueryErrorsBecomeTheFixedTexts) {
  // Renaming the column makes both queries fail. Each function returns its own fixed error text
  // and still closes cdsVer.
  Run("ALTER TABLE MEMBROS ALTER COLUMN TELEFONE TO FONE");
  auto ctx = Ctx();
  EXPECT_EQ(secoes::GerarMembrosComissao(ctx, 3, "SIM", "", "", "SIM"), "ERRO AO PROCESSAR...");
  EXPECT_EQ(secoes::ObterMembroPrincipal(ctx, 3), "Erro ao processar!");
  EXPECT_FALSE(editor_->cdsVer.Active());
}

TEST_F(ComissaoTest, ContractSignatoriesEntityOrSupplier) {
  Ins("CPFCONTRATOS", "CONTRATO, CODIGO, CPF, NOME, TIPOASSINATURA", "'001/2026', 2, '222', 'REP BETA', 'F'");
  // Type "E" reads "Entidade". Both "F" and NULL read "Fornecedor". Rows are ordered by CODIGO,
  // not by insertion order.
  Ins("CPFCONTRATOS", "CONTRATO, CODIGO, CPF, NOME, TIPOASSINATURA", "'001/2026', 1, '111', 'PREFEITO', 'E'");
  Ins("CPFCONTRATOS", "CONTRATO, CODIGO, CPF, NOME, TIPOASSINATURA", "'001/2026', 3, '333', 'TESTEMUNHA', NULL");
  auto ctx = Ctx(10, true);
  secoes::GerarCpfAssinantes(ctx, "001/2026", estilo_);
  // A blank contract, an unknown one and one carrying a quoted clause each write nothing, so the
  // document ends with the first table only.
  secoes::GerarCpfAssinantes(ctx, "", estilo_);
  secoes::GerarCpfAssinantes(ctx, "999/2026", estilo_);
  secoes::GerarCpfAssinantes(ctx, "001/2026' OR '1'='1", estilo_);
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0]->rows.size(), 4u);
  EXPECT_EQ(Widths(*t[0]), (D{80, 210, 80}));
  EXPECT_EQ(RowTexts(*t[0], 0), (V{"CPF", "Nome", "Tipo"}));
  EXPECT_EQ(RowTexts(*t[0], 1), (V{"111", "PREFEITO", "Entidade"}));
  EXPECT_EQ(RowTexts(*t[0], 2), (V{"222", "REP BETA", "Fornecedor"}));
  EXPECT_EQ(RowTexts(*t[0], 3), (V{"333", "TESTEMUNHA", "Fornecedor"}));
  EXPECT_EQ(GreyRows(*t[0]), "G-G-");
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
  EXPECT_FALSE(editor_->cdsAux.Active());
}

}  // namespace
}  // namespace tav
