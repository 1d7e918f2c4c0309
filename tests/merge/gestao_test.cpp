// The management merge on the embedded demo database with a recording
// window and Ui: the procurement branch with its blocks, the invisible run
// and the budget branch.
#include "merge/gestao.h"
#include "merge/despacho_secoes.h"

#include <gtest/gtest.h>

#include "data/fb/statement.h"
#include "editor/demo_fixture.h"
#include "formats/text/text_writer.h"
#include "merge/show_sequence.h"

namespace tav::test {
namespace {

// True when `parte` occurs anywhere in `texto`; an empty `parte` always counts as found, because
// find returns 0 for it.
bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Joins the recorded window calls, ending each with "\n". A test can then match one whole call by
// including the newline: "SetPanelVisible:menu:1\n" cannot match a longer argument such as ":10".
std::string Calls(const RecordingEditorWindow& w) {
  std::string s;
  for (const std::string& c : w.calls) s += c + "\n";
  return s;
}

// A procurement start: KORV.INI "KORV_DOC_COMPRAS" holds `compras`; the
// demo's document `numero` of type `tipo`.
struct Compras {
  // Builds the demo editor for mode `modo`, type `tipo` and number `numero`. It writes KORV.INI,
  // then creates the show sequence with the management branches bound to the shared `estado`. All
  // of this runs in the constructor, before any test calls FormShow, so the settings are already
  // on disk when the sequence runs.
  Compras(const std::string& tipo, const std::string& numero, const std::string& compras,
          const std::string& modo = "KORV_COMPRAS")
      : d(SessaoDemo(modo, tipo, numero), modo), estado(std::make_shared<EstadoGestao>()) {
    // The demo folder, with a trailing "/", serves as both the database path and the server
    // directory.
    const std::string f = d.demo.path().string() + "/";
    // CRLF lines; `compras` is spliced in right before CARREGAR_DICIONARIO=N, so it must end in
    // "\r\n" or its last key runs into that line. An empty `compras`, as in the budget test,
    // leaves the section with only CARREGAR_DICIONARIO.
    WriteFile(d.demo.path() / "KORV.INI",
              "[KORV]\r\nAno=2026\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + f +
                  "\r\nDiretorio_Servidor=" + f + "\r\nTERMINAL_SERVICES=N\r\n\r\n[KORV_DOC_COMPRAS]\r\n" + compras +
                  "CARREGAR_DICIONARIO=N\r\n");
    // The branches share `estado`, so after FormShow a test can read what the merge decided, such
    // as korvComprasMostraPrecoMedio or parametros.
    show = std::make_unique<ShowSequence>(*d.form, RamosGestaoCom(estado));
  }
  // Runs one statement in its own transaction and commits it, so the change is visible to the
  // queries the next FormShow issues.
  void Executa(const std::string& sql) {
    fb::Connection& c = d.dm->Conexao();
    fb::Transaction t(c);
    fb::Statement st(c, sql);
    st.Execute(&t);
    t.Commit();
  }
  // The stored row as plain text: only what has been saved, unlike NoEditor, which shows the
  // unsaved merge.
  std::string Salvo(int id) {
    return TextoPlano(d.Texto("SELECT RTF FROM DOCUMENTOS_RTF WHERE ID_DOC = " + std::to_string(id)));
  }
  // The merged document as the editor holds it (not saved yet).
  std::string NoEditor() {
    TextWriteOptions o;
    // Line breaks render as "\n", matching the expected strings below.
    o.crlf = false;
    return RenderText(d.form->bound().document(), o);
  }

  // Declared before `estado` and `show`, so it is built first; the ShowSequence needs its form.
  DemoEditor d;
  std::shared_ptr<EstadoGestao> estado;
  std::unique_ptr<ShowSequence> show;
};

// Session 1, bid 1, process and key 000012/26. The closing CRLF lets a test append another key, as
// the invisible runs do.
constexpr const char* kProcesso = "NRO_SESSAO=1\r\nNRO_LICITACAO=1\r\nNRO_PROCLIC=000012/26\r\nCHAVE=000012/26\r\n";

TEST(MesclaCompras, TheMinutesAreMergedAndSavedByTheTimer) {
  Compras c("1", "1", kProcesso);
  // FormShow merges into the editor and saves only the typed template; the merged text waits for
  // the timer.
  c.show->FormShow();
  EXPECT_TRUE(c.d.ui.messages.empty());
  const std::string calls = Calls(c.d.window);
  // The field list is hidden, the menu panel is shown and the dictionary is ticked.
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:inserir:0\n"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:menu:1\n"));
  EXPECT_TRUE(Tem(calls, "SetDictionaryChecked:1\n"));
  EXPECT_TRUE(c.d.form->estado.vLayoutPadraoKORV) << "the minutes' template was not typed";
  EXPECT_EQ(c.d.form->estado.ChaveAtual, "000012/26");
  // The template was saved before the merge; the timer saves the merge.
  EXPECT_TRUE(Tem(c.Salvo(11), "{{MODALIDADE}}"));
  // Running the window fires the pending one-shot timer, whose save stores the merge in row 11.
  c.d.window.Run();
  const std::string t = c.Salvo(11);
  EXPECT_TRUE(Tem(t, "ATA DA SESSÃO PÚBLICA Nº 1 DO PREGÃO PRESENCIAL Nº 5/2026")) << t;
  EXPECT_TRUE(Tem(t, "Processo Licitatório nº 000012/26 - Processo Administrativo nº 000045/2026")) << t;
  EXPECT_TRUE(Tem(t, "Aos 20 de março de 2026, às 09:00 horas, na Sala de Licitações do Paço Municipal")) << t;
  EXPECT_TRUE(Tem(t, "Portaria nº 015/2026, de 05 de janeiro de 2026")) << t;
  // The computed column keeps the blanks of its type.
  EXPECT_TRUE(Tem(t, "Critério de julgamento: Menor Preco, por ITEM  .")) << t;
  EXPECT_TRUE(Tem(t, "Valor total após o encerramento: R$ 25.910,00 (vinte e cinco mil, novecentos e dez reais).")) << t;
  EXPECT_TRUE(Tem(t, "encerrada às 11:30 horas")) << t;
  EXPECT_TRUE(Tem(t, "VILA SERENA, 20 de março de 2026.")) << t;
  // Every section tag and text section of the minutes has its generator.
  EXPECT_TRUE(Tem(t, "reuniram-se a pregoeira BEATRIZ LOPES CARDOSO e a equipe")) << t;
  EXPECT_FALSE(Tem(t, "{{")) << t;
}

TEST(MesclaCompras, InvisibleRunMergesSavesAndEndsWithoutDictionary) {
  // The value is padded with blanks and still switches on the invisible run.
  Compras c("1", "1", std::string(kProcesso) + "INVISIVEL= S \r\n");
  c.show->FormShow();
  const std::string calls = Calls(c.d.window);
  // The run ends with exit code 0 inside FormShow itself, so the saved row is read below without
  // calling Run.
  EXPECT_TRUE(Tem(calls, "EndProgram:0\n")) << calls;
  EXPECT_FALSE(Tem(calls, "SetDictionaryChecked")) << calls;
  EXPECT_FALSE(Tem(calls, "StartOneShotTimer")) << "no dictionary timer, no second save";
  const std::string t = c.Salvo(11);
  EXPECT_TRUE(Tem(t, "PREGÃO PRESENCIAL Nº 5/2026")) << t;
  EXPECT_FALSE(Tem(t, "{{MODALIDADE}}")) << t;
}

// Nobody sees the invisible run: a save the database refuses ends it with a
// non-zero exit code and leaves the merged text as a recovery copy.
TEST(MesclaCompras, InvisibleRunWhoseSaveFailsEndsWithAnErrorAndKeepsACopy) {
  // Points the user data directory at a temporary folder, so the recovery copy lands in
  // dados/Tavernel/recuperacao where it can be counted. It is unset right after FormShow so later
  // tests do not inherit it.
  TempDir dados;
  setenv("XDG_DATA_HOME", dados.path().c_str(), 1);
  Compras c("1", "1", std::string(kProcesso) + "INVISIVEL=S\r\n");
  {
    // A separate SYSDBA connection creates an exception and a BEFORE UPDATE trigger that raises
    // it, so every UPDATE of DOCUMENTOS_RTF is refused. The block ends before FormShow runs.
    fb::ConnectionSettings dono;
    dono.database = (c.d.demo.path() / "ARQ2026" / "KORV2026.FDB").string();
    dono.user = "SYSDBA";
    fb::Connection banco;
    banco.Open(dono);
    banco.ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'documento bloqueado'");
    banco.ExecuteImmediate(
        "CREATE TRIGGER T_BLOQUEIO FOR DOCUMENTOS_RTF BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEIO; END");
  }
  c.show->FormShow();
  unsetenv("XDG_DATA_HOME");
  const std::string calls = Calls(c.d.window);
  // A failed save ends the run with code 1, and the recorded calls contain no EndProgram:0.
  EXPECT_TRUE(Tem(calls, "EndProgram:1\n")) << calls;
  EXPECT_FALSE(Tem(calls, "EndProgram:0\n")) << calls;
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  // The error_code overload turns a missing folder into an empty listing, so the ASSERT below
  // reports a count of 0 instead of the loop throwing.
  for (const auto& f : std::filesystem::directory_iterator(dados.path() / "Tavernel" / "recuperacao", ec))
    copias.push_back(f.path());
  ASSERT_EQ(copias.size(), 1u);
  EXPECT_TRUE(Tem(TextoPlano(ReadFile(copias[0])), "PREGÃO PRESENCIAL Nº 5/2026"));
}

TEST(MesclaCompras, NumberZeroOpensTheRecordAndMergesNothing) {
  // The adjudication template (typed, DIGITADO 1) as the document number 0.
  Compras c("3", "0", "NRO_SESSAO=1\r\nNRO_LICITACAO=\r\nCHAVE=000000/00\r\n");
  c.show->FormShow();
  // Number 0 still loads exactly one row, the template; its placeholders stay unmerged in the
  // editor.
  ASSERT_EQ(c.d.dm->cdsEDITOR.RecordCount(), 1);
  EXPECT_TRUE(Tem(c.NoEditor(), "{{MODALIDADE}}"));
  const std::string calls = Calls(c.d.window);
  // Unlike the merged minutes, neither the field list nor the data tree is hidden.
  EXPECT_FALSE(Tem(calls, "SetPanelVisible:inserir:0")) << "the field list and the tree stay";
  EXPECT_FALSE(Tem(calls, "SetPanelVisible:dados:0"));
}

TEST(MesclaCompras, AveragePriceFollowsTheSettingAndTheCriterion) {
  struct Caso {
    const char* valor;
    const char* criterio;
    bool mostra;
  };
  // These cases show the setting " S " (blanks trimmed) showing the average price whatever the
  // criterion. "N" shows it only for the discount and global surcharge criteria, the latter also
  // when padded. An empty or unknown value shows it for neither.
  for (const Caso& k : {Caso{" S ", "Menor Preco", true}, Caso{"N", "Maior Desconto", true},
                        Caso{"N", " Menor Acrescimo Global ", true}, Caso{"N", "Menor Preco", false},
                        Caso{"", "Maior Desconto", false}, Caso{"X", "Maior Desconto", false}})
    EXPECT_EQ(MostraPrecoMedio(k.valor, k.criterio), k.mostra) << "'" << k.valor << "' " << k.criterio;

  {
    Compras c("1", "1", kProcesso);
    // With this criterion in DISCR7 the flag ends up set, as with the "Maior Desconto" rows of the
    // table.
    c.Executa("UPDATE CADLIC SET DISCR7 = 'Maior Desconto' WHERE NUMLIC = 1");
    c.show->FormShow();
    EXPECT_TRUE(c.estado->korvComprasMostraPrecoMedio);
  }
  {
    Compras c("1", "1", kProcesso);
    c.Executa("UPDATE CADLIC SET DISCR7 = 'Maior Desconto' WHERE NUMLIC = 1");
    // With no PARAMCOPRAS row, the flag stays false even under a discount criterion.
    c.Executa("DELETE FROM PARAMCOPRAS");
    c.show->FormShow();
    EXPECT_FALSE(c.estado->korvComprasMostraPrecoMedio) << "no PARAMCOPRAS row";
  }
}

TEST(MesclaCompras, TheNoticeWritesTheReductionBetweenBids) {
  {
    Compras c("2", "2", kProcesso);
    c.show->FormShow();
    // With the reduction columns left as they are, the notice prints "Não possui".
    EXPECT_TRUE(Tem(c.NoEditor(), "Redução mínima entre lances: Não possui .")) << c.NoEditor();
  }
  {
    Compras c("2", "2", kProcesso);
    // REDUZ 'S' with PORCREDUZ 12.5 and TLANCE '%' prints "12,50 %": two decimals, a comma, and
    // the type after a blank.
    c.Executa("UPDATE CADLIC SET REDUZ = 'S', PORCREDUZ = 12.5, TLANCE = '%' WHERE NUMLIC = 1");
    c.show->FormShow();
    EXPECT_TRUE(Tem(c.NoEditor(), "Redução mínima entre lances: 12,50 %.")) << c.NoEditor();
  }
}

// Session, bid and process left blank; key 000007/26 and supplier 101 select the contract.
constexpr const char* kContrato =
    "NRO_SESSAO=\r\nNRO_LICITACAO=\r\nNRO_PROCLIC=\r\nCHAVE=000007/26\r\nNRO_FORNECEDOR=101\r\n";

TEST(MesclaCompras, ContractValuesAndTheProcessWithoutSession) {
  Compras c("4", "4", kContrato);
  // Removes every session, bid and status row of bid 1. The contract's process must then be merged
  // without a session.
  for (const char* tabela : {"CADPRO_LANCE", "CADPRO_PROPOSTA", "PROLICS", "CADPRO_STATUS", "OCORRENCIALIC",
                             "CADLIC_SESSAO"})
    c.Executa(std::string("DELETE FROM ") + tabela + " WHERE NUMLIC = 1");
  c.show->FormShow();
  EXPECT_TRUE(c.d.ui.messages.empty());
  ASSERT_TRUE(c.d.form->estado.ContratoAtual);
  const std::string t = c.NoEditor();
  EXPECT_TRUE(Tem(t, "CONTRATO Nº 007/2026")) << t;
  EXPECT_TRUE(Tem(t, "CONTRATANTE: PREFEITURA MUNICIPAL DE VILA SERENA, CNPJ 18.123.456/0001-07, com sede na "
                     "Praça da Matriz, 100, representada por seu(sua) PREFEITA MUNICIPAL, HELENA DUARTE CAMPOS"))
      << t;
  EXPECT_TRUE(Tem(t, "O valor do contrato é de R$ 12.550,00 (doze mil, quinhentos e cinquenta reais)")) << t;
  EXPECT_TRUE(Tem(t, "De 01 de abril de 2026 a 31 de dezembro de 2026.")) << t;
  EXPECT_TRUE(Tem(t, "CONTRATADA: COMERCIAL SERRA AZUL LTDA (Serra Azul Alimentos)")) << t;
  // The contract's process is found; it has no session.
  EXPECT_EQ(c.estado->parametros.NRO_PROCLIC, "000012/26");
  EXPECT_EQ(c.estado->parametros.NRO_SESSAO, "");
  // Its item list is still generated, and every other tag of the contract.
  EXPECT_FALSE(Tem(t, "{{")) << t;
}

// ADT_DTLAN "1/8/2026" has no zero padding, yet finds the addendum of 1 August. The merge also
// fills NRO_SESSAO with "1", taken from the contract's process.
TEST(MesclaCompras, TheAddendumIsFoundByTermAndDateAndBadKeysAreReported) {
  {
    Compras c("6", "6", std::string(kContrato) + "ADT_TERMO=01\r\nADT_DTLAN=1/8/2026\r\n");
    c.show->FormShow();
    EXPECT_TRUE(c.d.ui.messages.empty());
    const std::string t = c.NoEditor();
    EXPECT_TRUE(Tem(t, "TERMO ADITIVO Nº 01 AO CONTRATO Nº 007/2026")) << t;
    EXPECT_TRUE(Tem(t, "Valor: R$ 1.255,00 (um mil, duzentos e cinquenta e cinco reais)")) << t;
    EXPECT_TRUE(Tem(t, "VILA SERENA, 01 de agosto de 2026.")) << t;
    EXPECT_EQ(c.estado->parametros.NRO_SESSAO, "1") << "the last session of the contract's process";
  }
  {
    // Not numbers, not a date: each said once, the other blocks merged.
    Compras c("6", "6",
              "NRO_SESSAO=\r\nNRO_LICITACAO=1 OR 1=1\r\nCHAVE=000007/26\r\nNRO_FORNECEDOR=abc\r\n"
              "ADT_TERMO=01\r\nADT_DTLAN=01/13/2026\r\n");
    c.show->FormShow();
    // One warning per bad key, in the order NRO_LICITACAO, ADT_DTLAN, NRO_FORNECEDOR, each
    // captioned "Atenção".
    ASSERT_EQ(c.d.ui.messages.size(), 3u) << ::testing::PrintToString(c.d.ui.texts());
    EXPECT_TRUE(Tem(c.d.ui.messages[0].text, "NRO_LICITACAO"));
    EXPECT_TRUE(Tem(c.d.ui.messages[1].text, "ADT_DTLAN"));
    EXPECT_TRUE(Tem(c.d.ui.messages[2].text, "NRO_FORNECEDOR"));
    EXPECT_EQ(c.d.ui.messages[0].caption, "Atenção");
    const std::string t = c.NoEditor();
    EXPECT_TRUE(Tem(t, "AO CONTRATO Nº 007/2026")) << t;
    // The addendum and supplier placeholders stay, while the contract block still merges and the
    // sequence reaches its 100 ms save timer.
    EXPECT_TRUE(Tem(t, "{{AD_NRO_TERMO}}")) << t;
    EXPECT_TRUE(Tem(t, "{{NOME_FORN}}")) << t;
    EXPECT_TRUE(Tem(Calls(c.d.window), "StartOneShotTimer:100")) << "the sequence went on to the save timer";
  }
}

TEST(MesclaCompras, SupplierAndRepresentativeNeedTheirKeys) {
  {
    // The supplier alone: its values, no representative.
    Compras c("5", "5", "NRO_SESSAO=\r\nNRO_LICITACAO=\r\nCHAVE=000012/26\r\nNRO_FORNECEDOR=102\r\n");
    c.show->FormShow();
    const std::string t = c.NoEditor();
    EXPECT_TRUE(Tem(t, "Fornecedor: 102 - DISTRIBUIDORA VALE VERDE LTDA, CNPJ 34.567.890/0001-20")) << t;
    EXPECT_TRUE(Tem(t, "Representante: {{REPRESENTANTE_FORN_NOME}}")) << t;
  }
  {
    // A session without a process: neither the session nor the representative.
    Compras c("5", "5", "NRO_SESSAO=1\r\nNRO_LICITACAO=\r\nCHAVE=000012/26\r\nNRO_FORNECEDOR=102\r\n");
    c.show->FormShow();
    EXPECT_TRUE(Tem(c.NoEditor(), "Representante: {{REPRESENTANTE_FORN_NOME}}"));
  }
  {
    // Nor the session of the minutes, nor the process.
    Compras c("1", "1", "NRO_SESSAO=1\r\nNRO_LICITACAO=\r\nCHAVE=000012/26\r\n");
    c.show->FormShow();
    EXPECT_TRUE(Tem(c.NoEditor(), "ATA DA SESSÃO PÚBLICA Nº {{NRO_SESSAO}} DO {{MODALIDADE}}")) << c.NoEditor();
  }
  {
    Compras c("5", "5", "NRO_SESSAO=1\r\nNRO_LICITACAO=1\r\nCHAVE=000012/26\r\nNRO_FORNECEDOR=102\r\n");
    c.show->FormShow();
    const std::string t = c.NoEditor();
    EXPECT_TRUE(Tem(t, "Representante: Fernanda Lima Rezende, CPF 246.357.468-91, RG MG-22.333.444.")) << t;
  }
}

TEST(DespachoSecoes, EachKindOfRowAndAnEmptyGenerator) {
  DemoEditor d(SessaoDemo("KORV_COMPRAS", "1", "1"), "KORV_COMPRAS");
  DocCursor& ed = d.form->bound().cursor();
  ed.InsertText("{{VAZIA}} {{TEXTO}} {{TABELA}} fim {{TABELA}}");
  // Context over the demo data, the recording Ui and the editor cursor.
  secoes::SecaoContexto ctx{*d.dm, d.ui, ed, {}, false, false};
  int tabelas = 0, textos = 0, descritivos = 0;
  // Four rows exercise the dispatch rules. VAZIA has no generator, so its tag stays. TEXTO
  // (kTexto) replaces its tag with the returned string. TABELA (kSecao) writes at the cursor and
  // its return is ignored. AUSENTE's tag is absent from the document, so its generator is not
  // called.
  const LinhaDespacho linhas[] = {
      {"VAZIA", TipoSecao::kSecao, {}},
      {"TABELA", TipoSecao::kSecao,
       [&](secoes::SecaoContexto& c, const ArgumentosSecao& a, int) {
         ++tabelas;
         c.editor.InsertText("[" + a.proclic + "]");
         return std::string("ignorado");
       }},
      {"TEXTO", TipoSecao::kTexto, [&](secoes::SecaoContexto&, const ArgumentosSecao& a, int) {
         ++textos;
         return a.sessao;
       }},
      {"AUSENTE", TipoSecao::kTextoComEstilo, [&](secoes::SecaoContexto&, const ArgumentosSecao&, int) {
         ++descritivos;
         return std::string("x");
       }},
  };
  ArgumentosSecao a;
  a.proclic = "000012/26";
  a.sessao = "2";
  ExecutaDespacho(linhas, ctx, a);
  TextWriteOptions o;
  o.crlf = false;
  std::string r = RenderText(ed.document(), o);
  while (!r.empty() && r.back() == '\n') r.pop_back();
  // The first {{TABELA}} is removed, leaving two blanks before "fim"; the second becomes
  // "[000012/26]". TEXTO became a.sessao, "2".
  EXPECT_EQ(r, "{{VAZIA}} 2  fim [000012/26]");
  EXPECT_EQ(tabelas, 1) << "a tag found twice is expanded once, at the second place";
  EXPECT_EQ(textos, 1);
  EXPECT_EQ(descritivos, 0) << "a text section whose tag is absent costs no query";
}

TEST(MesclaOrcamento, TotalsOfAnEmptyExpenseBudget) {
  Compras c("50", "1", "", "KORV_ORCAMENTO");
  // With DESORC empty every expense total is R$ 0,00, and its amount in words is empty: "()".
  c.Executa("DELETE FROM DESORC");
  c.show->FormShow();
  const std::string t = c.NoEditor();
  // The revenue total still comes through as 34.750.000,00 with its words.
  EXPECT_TRUE(Tem(t, "no montante de R$ 34.750.000,00 (trinta e quatro milhões, setecentos e cinquenta mil reais)"))
      << t;
  EXPECT_TRUE(Tem(t, "A despesa fixada soma R$ 0,00 (), sendo R$ 0,00 () do orçamento fiscal e R$ 0,00 () do")) << t;
  // Either spelling of the closing phrase is accepted.
  EXPECT_TRUE(Tem(t, "ENCAMINHAMOS") || Tem(t, "Encaminhamos")) << t;
  EXPECT_FALSE(Tem(t, "{{LISTA_DE_RECEITA_ORCAMENTARIA}}")) << "the budget tables are expanded";
  EXPECT_TRUE(Tem(Calls(c.d.window), "SetDictionaryChecked:1\n"));
}

}  // namespace
}  // namespace tav::test
