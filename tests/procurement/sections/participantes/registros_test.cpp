/*
 * Tests the record sections of process 10: occurrences as a sentence and as a list, opinions,
 * appeals and publications. Ocorrencia inserts occurrence rows into session 1. Each list generator
 * writes every line as its own one-row, full-width table, and EsperaLinhas checks them in order:
 * texts, widths, grey flag and the single style pair. Header lines are grey, and data lines are
 * not.
 */
#include <functional>

#include "participantes_fixture.h"

namespace tav {
namespace {

using test::ParticipantesFixture;
using S = std::vector<std::string>;
using D = std::vector<double>;
using B = std::vector<bool>;

class RegistrosTest : public ParticipantesFixture {
 protected:
  // Builds the insert by concatenation into session 1. A null description becomes SQL NULL rather
  // than a quoted string.
  void Ocorrencia(int cod, const char* data, const char* hora, const char* descricao) {
    Ins("OCORRENCIALIC", "NUMLIC, SESSAO, COD_OCORRENCIA, DT_OCORRENCIA, HR_OCORRENCIA, DESC_OCORRENCIA",
        "10, 1, " + std::to_string(cod) + ", '" + data + "', '" + hora + "', " +
            (descricao ? "'" + std::string(descricao) + "'" : "NULL"));
  }

  // One row per table: the cells' texts, the widths and whether it is grey.
  struct Linha1 {
    S textos;
    D larguras;
    bool cinza;
  };
  // Fails unless each table has exactly one row, so a generator that merged lines into one table
  // would not pass.
  void EsperaLinhas(const std::vector<Linha1>& esperado) {
    auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), esperado.size());
    for (size_t i = 0; i < tabelas.size(); ++i) {
      SCOPED_TRACE(i);
      const Table& t = *tabelas[i];
      ASSERT_EQ(t.rows.size(), 1u);
      EXPECT_EQ(Linha(t, 0), esperado[i].textos);
      EXPECT_EQ(Larguras(t), esperado[i].larguras);
      EXPECT_EQ(Cinzas(t), B{esperado[i].cinza});
      EXPECT_EQ(t.width, PreferredWidth::Percent(100));
      EXPECT_EQ(Estilos(t), (std::set<std::pair<int, int>>{{kParaLeft, estilo_}}));
    }
  }
};

TEST_F(RegistrosTest, OccurrenceSentences) {
  auto ctx = Ctx();
  // With no records, and with an unknown process, the sentence is a fixed text rather than empty.
  EXPECT_EQ(secoes::GerarDescritivoOcorrencias(ctx, "000010/26", "1", estilo_), "Nenhuma ocorrência foi registrada.");
  EXPECT_EQ(secoes::GerarDescritivoOcorrencias(ctx, "000099/26", "1", estilo_), "Nenhuma ocorrência foi registrada.");
  // Code 2 is inserted before code 1, yet the sentence lists 1 first. Dates become dd/mm/yyyy, and
  // times lose their seconds and gain "h", so "09:30:00" reads "09:30h".
  Ocorrencia(2, "2018-05-10", "10:15:00", "Encerrada a fase de lances.");
  Ocorrencia(1, "2018-05-10", "09:30:00", "Aberta a sessão");
  EXPECT_EQ(secoes::GerarDescritivoOcorrencias(ctx, "000010/26", "1", estilo_),
            "Às 09:30h do dia 10/05/2018 Aberta a sessão. Às 10:15h do dia 10/05/2018 Encerrada a fase de lances.");
  // A description left blank still ends its sentence.
  Ocorrencia(3, "2018-05-11", "08:00:00", nullptr);
  // Called with session "...", the sentence still lists the session 1 records.
  EXPECT_EQ(secoes::GerarDescritivoOcorrencias(ctx, "000010/26", "...", estilo_),
            "Às 09:30h do dia 10/05/2018 Aberta a sessão. Às 10:15h do dia 10/05/2018 Encerrada a fase de lances. "
            "Às 08:00h do dia 11/05/2018 .");
}

TEST_F(RegistrosTest, OccurrenceLines) {
  Ocorrencia(1, "2018-05-10", "09:30:00", "Aberta a sessão");
  Ocorrencia(2, "2018-05-10", "10:15:00", "Encerrada a fase de lances.");
  // The standard layout, so the tag style drops to 7 points. The list keeps the seconds of the
  // time, unlike the sentence.
  layout_padrao_ = true;
  auto ctx = Ctx();
  secoes::GerarListaOcorrencias(ctx, "000010/26", "1", estilo_);
  const D larguras{50, 50, 270};
  EsperaLinhas({{{"Dt. Ocorrência", "Hr. Ocorrência", "Descrição da Ocorrência"}, larguras, true},
                {{"10/05/2018", "09:30:00", "Aberta a sessão"}, larguras, false},
                {{"10/05/2018", "10:15:00", "Encerrada a fase de lances."}, larguras, false}});
  EXPECT_EQ(doc_.styles.text_styles.at(estilo_).size_pt, 7);
}

TEST_F(RegistrosTest, OpinionLines) {
  // Each opinion gives two lines: responsible, document, type and date, then the detail. Document
  // type "O" prints as "OAB", and "C" as "CPF".
  Ins("PARECERLIC", "NUMLIC, SESSAO, CODPARECER, PARECERRESP, PARECERRESPTPDOC, PARECERRESPDOC, PARECER, PARECERDT, "
      "DETALHE", "10, 1, 1, 'DRA. LUCIA', 'O', '12345', 'J', '2018-06-02', 'Pela homologação'");
  // This opinion has no date or detail, so its date cell is empty. Type "C" reads "Controlador
  // Interno", where "J" reads "Jurídico - Julgamento".
  Ins("PARECERLIC", "NUMLIC, SESSAO, CODPARECER, PARECERRESP, PARECERRESPTPDOC, PARECERRESPDOC, PARECER",
      "10, 1, 2, 'JOSE', 'C', '111.222.333-44', 'C'");
  auto ctx = Ctx();
  secoes::GerarListaPareceres(ctx, "000010/26", "1", estilo_);
  const D quatro{120, 90, 120, 40};
  const D uma{370};
  // The second opinion has no text: its second line is one empty cell.
  EsperaLinhas({{{"Responsavel", "Documento", "Tipo do Parecer", "Data"}, quatro, true},
                {{"Detalhamento do Parecer"}, uma, true},
                {{"DRA. LUCIA", "OAB 12345", "Jurídico - Julgamento", "02/06/2018"}, quatro, false},
                {{"Pela homologação"}, uma, false},
                {{"JOSE", "CPF 111.222.333-44", "Controlador Interno", ""}, quatro, false},
                {{""}, uma, false}});
  // The layout was not the standard one, so the tag style keeps its 12 points.
  EXPECT_EQ(doc_.styles.text_styles.at(estilo_).size_pt, 12);
}

TEST_F(RegistrosTest, AppealLines) {
  // The responsible party is the supplier named by CODIF 102, so it shows as BETA. The session
  // "..." in the call below still finds this session 1 appeal.
  Ins("RECURSO_INTERPOSICAO_LIC", "NUMLIC, SESSAO, COD_RECURSO, CODIF, DT_RECURSO, HR_RECURSO, FOLHAS_RECURSO, "
      "DESC_RECURSO", "10, 1, 1, 102, '2018-05-12', '14:05:00', '12 a 15', 'Contra a inabilitação'");
  auto ctx = Ctx();
  secoes::GerarListaRecursos(ctx, "000010/26", "...", estilo_);
  const D quatro{190, 60, 60, 60};
  const D uma{370};
  EsperaLinhas({{{"Responsavel", "Data", "Hora", "Folhas"}, quatro, true},
                {{"Detalhamento da Interposição de Recurso"}, uma, true},
                {{"BETA", "12/05/2018", "14:05:00", "12 a 15"}, quatro, false},
                {{"Contra a inabilitação"}, uma, false}});
}

TEST_F(RegistrosTest, PublicationLines) {
  // Changes NOME, so the supplier cell shows this column's value.
  Run("UPDATE DESFOR SET NOME = 'ALFA LTDA' WHERE CODIF = 101");
  Ins("PUBLICLIC", "NUMLIC, CODPUBL, NROPUBL, DTPUB, TIPOPUBL, NOMPUBL, CODIF, EDITAL, FOLHAS, TIPOPUBL_ATO_OFICIAL",
      "10, 1, '55', '2018-05-01', 'Jornal', 'Diário Oficial', 101, 'S', '3', 'N'");
  auto ctx = Ctx();
  secoes::GerarListaPublicacoes(ctx, "000010/26", "1", estilo_);
  const D larguras{170, 80, 80, 40};
  // A single line carries two fields per cell: supplier and detail, number and pages, type and
  // edital flag, and date and official-act flag.
  EsperaLinhas({{{"Fornecedor\nDetalhamento", "Nº da Publicação\nFolhas", "Tipo da Publicação\nEdital",
                  "Data\nAto Oficial"},
                 larguras,
                 true},
                {{"ALFA LTDA\nDiário Oficial", "55\n3", "Jornal\nS", "01/05/2018\nN"}, larguras, false}});
}

// Each generator meets the fixture process, which has none of these records, and an unknown
// process. The body must stay at its single empty block.
TEST_F(RegistrosTest, EmptyListsWriteNothing) {
  using Gerador = std::function<void(secoes::SecaoContexto&, std::string_view)>;
  const std::pair<const char*, Gerador> geradores[] = {
      {"pareceres", [&](auto& c, auto p) { secoes::GerarListaPareceres(c, p, "1", estilo_); }},
      {"publicacoes", [&](auto& c, auto p) { secoes::GerarListaPublicacoes(c, p, "1", estilo_); }},
      {"recursos", [&](auto& c, auto p) { secoes::GerarListaRecursos(c, p, "1", estilo_); }},
      {"ocorrencias", [&](auto& c, auto p) { secoes::GerarListaOcorrencias(c, p, "1", estilo_); }},
  };
  for (const auto& [nome, gerar] : geradores) {
    for (const char* proclic : {"000010/26", "000099/26"}) {
      SCOPED_TRACE(std::string(nome) + " " + proclic);
      auto ctx = Ctx();
      gerar(ctx, proclic);
      EXPECT_EQ(doc_.body.blocks.size(), 1u);
      EXPECT_TRUE(Tabelas().empty());
    }
  }
}

}  // namespace
}  // namespace tav
