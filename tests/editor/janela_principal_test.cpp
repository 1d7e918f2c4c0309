// The main window's logic on the demo database: FormCreate by system, the
// template picker's rows and files, the periodic recovery copy, and the
// close with added tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "editor/demo_fixture.h"
#include "editor/janela_principal.h"
#include "formats/rtf/rtf_writer.h"
#include "doc/placeholders.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// The secretariat user's state before a template is picked: the host
// opened the editor on document `numero` of type `tipo` (or "xxx", "0").
void Prepara(DemoEditor& d, const std::string& tipo, const std::string& numero) {
  DocumentoAtual& e = d.form->estado;
  e.EmpresaAtual = "1";
  e.TipoAtual = tipo;
  e.ExercicioAtual = "2026";
  e.NumeroAtual = numero;
  e.PastaModelos = d.form->LeSis("Documentos_Modelo");
  d.form->bound().Bind(&d.dm->cdsRTF, "TEXTO_RTF");
  d.form->AbreDocumento(tipo);
  d.form->EditaDocumento();
}

int LinhasModelo(DemoEditor& d, int tipo) {
  return static_cast<int>(d.Valor("SELECT COUNT(*) FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = " +
                                  std::to_string(tipo) + " AND ANO_RTF = '9999' AND NUMERO_RTF = 0")
                              .AsInt64());
}

PortasJanela Escolhe(std::optional<int> codigo) {
  PortasJanela p;
  p.escolhe_tipo = [codigo] { return codigo; };
  return p;
}

bool Chamou(const RecordingEditorWindow& w, const std::string& call) {
  return std::find(w.calls.begin(), w.calls.end(), call) != w.calls.end();
}

// XDG_DATA_HOME pointed at a scratch folder for the recovery copies.
class PastaDados {
 public:
  PastaDados() { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
  ~PastaDados() { unsetenv("XDG_DATA_HOME"); }
  std::vector<fs::path> Copias() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir_.path() / "Tavernel" / "recuperacao", ec))
      out.push_back(f.path());
    return out;
  }

 private:
  TempDir dir_;
};

TEST(JanelaPrincipal, TopBarAndPanelsBySystem) {
  struct Case {
    std::string modo;
    std::string caption;
    bool bitachar;
    bool paineis;
  } cases[] = {
      {"ZLQ", "Selecione o Titulo do Documento:", true, false},
      {"ZLQ_LOTE", "Selecione o Titulo do Documento:", true, false},
      {"KORV_COMPRAS", "Titulo do Documento:", false, true},
      {"KORV_ORCAMENTO", "Titulo do Documento:", false, true},
      {"KORV_CONTAS", "Titulo do Documento:", false, true},
  };
  for (const Case& c : cases) {
    TempDir pasta;
    RecordingUi ui;
    RecordingEditorWindow window;
    HostSession s;
    TdmEditor dm(ui, ConnectionRequest{.where = {pasta.path()}, .modo = c.modo});
    MainForm form(dm, window, ui, s, c.modo, {pasta.path()});
    JanelaPrincipal j(form, {});
    j.abas().rvActionNew1Execute();
    j.FormCreate();
    EXPECT_EQ(j.abas().Count(), 1u) << c.modo;
    EXPECT_EQ(j.GroupBox2Caption(), c.caption) << c.modo;
    EXPECT_EQ(j.BitAcharVisivel(), c.bitachar) << c.modo;
    EXPECT_TRUE(Chamou(window, "SetTemplateGroup:" + c.caption + (c.bitachar ? ":1" : ":0"))) << c.modo;
    EXPECT_EQ(Chamou(window, "SetPanelVisible:dados:1"), c.paineis) << c.modo;
    EXPECT_EQ(Chamou(window, "SetPanelVisible:inserir:0"), c.paineis) << c.modo;
    EXPECT_EQ(window.shown, &form.bound().document());
    // The management system has no template picker.
    if (!c.bitachar) {
      bool perguntou = false;
      PortasJanela p;
      p.escolhe_tipo = [&perguntou] {
        perguntou = true;
        return std::optional<int>(1);
      };
      JanelaPrincipal g(form, std::move(p));
      g.BitAcharClick();
      EXPECT_FALSE(perguntou);
    }
  }
}

TEST(BitAcharClick, MissingTemplateRowIsCreatedWithTextAndSaved) {
  DemoEditor d(SessaoDemo("ZLQ", "xxx", "0"));
  Prepara(d, "xxx", "0");
  ASSERT_EQ(LinhasModelo(d, 5), 0);

  JanelaPrincipal cancelado(*d.form, Escolhe(std::nullopt));
  cancelado.BitAcharClick();
  EXPECT_EQ(d.form->estado.TipoAtual, "xxx");

  JanelaPrincipal j(*d.form, Escolhe(5));
  j.BitAcharClick();
  EXPECT_TRUE(d.ui.messages.empty()) << d.ui.texts()[0];
  EXPECT_EQ(LinhasModelo(d, 5), 1);
  EXPECT_EQ(d.TextoDocumento(5, "9999", 0), "Escreva Aqui...");
  const DocumentoAtual& e = d.form->estado;
  EXPECT_EQ(e.TipoAtual, "5");
  EXPECT_EQ(e.NumeroAtual, "0");
  EXPECT_EQ(e.ModeloDocumento, "RESOLUCAO.rtf");
  EXPECT_EQ(j.lblModelo(), "RESOLUÇÃO");
  EXPECT_TRUE(Chamou(d.window, "SetTemplateLabel:RESOLUÇÃO"));
  EXPECT_EQ(j.abas().Abas()[0].legenda, "RESOLUÇÃO");
  // The template row is open for editing and shown.
  ASSERT_EQ(d.dm->cdsRTF.RecordCount(), 1);
  EXPECT_EQ(d.dm->cdsRTF.Get("ANO_RTF").AsString(), "9999");
  EXPECT_EQ(d.dm->cdsRTF.State(), data::DatasetState::kEdit);
  EXPECT_EQ(TextoPlano(WriteRtf(d.form->bound().document())), "Escreva Aqui...");
  // No template file: status panel 4 is left alone.
  EXPECT_TRUE(std::none_of(d.window.calls.begin(), d.window.calls.end(),
                           [](const std::string& c) { return c.rfind("SetStatusPanel:4:", 0) == 0; }));

  // Picked again: no second row, and an edit of it is saved to that row.
  j.BitAcharClick();
  EXPECT_EQ(LinhasModelo(d, 5), 1);
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "Escreva Aqui...", "Resolução modelo"));
  ASSERT_TRUE(j.abas().rvActionSave1Execute());
  EXPECT_EQ(d.TextoDocumento(5, "9999", 0), "Resolução modelo");
}

TEST(BitAcharClick, FileTemplateBecomesTheRowTextAndTheOpenDocumentIsOffered) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Prepara(d, "1", "13");
  // The open document was changed: the user is asked before it is left.
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Não gravado"));
  const std::string antes = d.TextoDocumento(1, "2026", 13);

  Document modelo;
  DocCursor(modelo).InsertText("Modelo guardado em arquivo", 0);
  const fs::path arquivo = d.demo.path() / "modelos" / "LEI.rtf";
  WriteFile(arquivo, WriteRtf(modelo));

  JanelaPrincipal j(*d.form, Escolhe(1));
  j.abas().rvActionNew1Execute();  // the template opens in the bound tab
  d.ui.answers = {MsgAnswer::kNo};
  j.BitAcharClick();
  ASSERT_FALSE(d.ui.messages.empty());
  EXPECT_EQ(d.ui.messages[0].text, "Deseja Salvar Documento Aberto?");
  EXPECT_EQ(d.ui.messages.size(), 1u) << d.ui.texts().back();
  EXPECT_EQ(d.TextoDocumento(1, "2026", 13), antes);

  EXPECT_EQ(j.abas().ActiveEditor(), 0u);
  EXPECT_TRUE(Chamou(d.window, "SetStatusPanel:4:  " + d.demo.path().string() + "/modelos/LEI.rtf"));
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_EQ(d.TextoDocumento(1, "9999", 0), ".Modelo guardado em arquivo");
  EXPECT_EQ(d.dm->cdsRTF.Get("ANO_RTF").AsString(), "9999");
  EXPECT_EQ(d.dm->cdsRTF.State(), data::DatasetState::kEdit);
  EXPECT_EQ(TextoPlano(WriteRtf(d.form->bound().document())), ".Modelo guardado em arquivo");
}

TEST(BitAcharClick, AFileThatCannotBeStoredIsKept) {
  DemoEditor d(SessaoDemo("ZLQ", "xxx", "0"));
  Prepara(d, "xxx", "0");
  Document modelo;
  DocCursor(modelo).InsertText("Modelo guardado em arquivo", 0);
  const fs::path arquivo = d.demo.path() / "modelos" / "DECRETO.rtf";
  WriteFile(arquivo, WriteRtf(modelo));
  d.dm->Conexao().ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'modelo bloqueado'");
  d.dm->Conexao().ExecuteImmediate(
      "CREATE TRIGGER T_BLOQUEIO FOR WQ_RTF BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEIO; END");

  JanelaPrincipal j(*d.form, Escolhe(2));
  j.BitAcharClick();
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(d.TextoDocumento(2, "9999", 0).find("Modelo guardado"), std::string::npos);
  // Still in the editor, for the user to save later.
  EXPECT_NE(TextoPlano(WriteRtf(d.form->bound().document())).find("Modelo guardado"), std::string::npos);
}

TEST(CopiaPeriodica, WrittenOnlyAfterAChangeAndRemovedBySave) {
  PastaDados dados;
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Prepara(d, "1", "13");
  JanelaPrincipal j(*d.form, {});
  j.AposFormShow();
  EXPECT_TRUE(Chamou(d.window, "StartOneShotTimer:300000"));
  CopiaPeriodica& c = j.copia();

  // Opened only: nothing to keep.
  c.TimerCopiaTimer();
  EXPECT_TRUE(dados.Copias().empty());

  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Primeira mudança"));
  c.TimerCopiaTimer();
  ASSERT_EQ(dados.Copias().size(), 1u);
  const fs::path primeira = dados.Copias()[0];
  EXPECT_EQ(c.UltimaCopia(), primeira);
  EXPECT_NE(TextoPlano(ReadFile(primeira)).find("Primeira mudança"), std::string::npos);

  // No change since: the same copy stays.
  c.TimerCopiaTimer();
  EXPECT_EQ(dados.Copias(), std::vector<fs::path>{primeira});

  // A further change replaces it (one copy per document, the newest).
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "Primeira mudança", "Segunda mudança"));
  fs::remove(primeira);  // (the copies are named by the second)
  c.TimerCopiaTimer();
  ASSERT_EQ(dados.Copias().size(), 1u);
  EXPECT_NE(TextoPlano(ReadFile(dados.Copias()[0])).find("Segunda mudança"), std::string::npos);

  // Saved: the copy goes, and none comes back until the next change.
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  EXPECT_TRUE(dados.Copias().empty());
  c.TimerCopiaTimer();
  EXPECT_TRUE(dados.Copias().empty());
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "Segunda mudança", "Primeira mudança"));
  c.TimerCopiaTimer();
  EXPECT_EQ(dados.Copias().size(), 1u);

  // Every run scheduled the next one.
  EXPECT_EQ(std::count(d.window.calls.begin(), d.window.calls.end(), "StartOneShotTimer:300000"), 7);
}

TEST(CopiaPeriodica, AWindowThatFiresTimersAtOnceGetsOneRun) {
  PastaDados dados;
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Prepara(d, "1", "13");
  JanelaPrincipal j(*d.form, {});
  d.window.on_show = [&] {
    j.AposFormShow();
    ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Mudança"));
  };
  EXPECT_EQ(d.window.Run(), 0);
  EXPECT_FALSE(j.copia().Ativa());
  EXPECT_EQ(dados.Copias().size(), 1u);
}

TEST(CopiaPeriodica, IntervalFromTheSettings) {
  PastaDados dados;
  struct Case {
    std::string linha;
    int minutos;
  } cases[] = {{"", 5}, {"COPIA_RECUPERACAO_MINUTOS=2\r\n", 2}, {"COPIA_RECUPERACAO_MINUTOS= x\r\n", 5},
               {"COPIA_RECUPERACAO_MINUTOS=0\r\n", 0}, {"COPIA_RECUPERACAO_MINUTOS=-4\r\n", 0}};
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  for (const Case& c : cases) {
    d.demo.WriteSis(c.linha);
    EXPECT_EQ(MinutosCopiaRecuperacao(*d.form), c.minutos) << c.linha;
  }

  // Switched off: no timer, and a running one stops at its next run.
  Prepara(d, "1", "13");
  d.demo.WriteSis("COPIA_RECUPERACAO_MINUTOS=0\r\n");
  JanelaPrincipal j(*d.form, {});
  j.AposFormShow();
  EXPECT_FALSE(j.copia().Ativa());
  d.demo.WriteSis("COPIA_RECUPERACAO_MINUTOS=1\r\n");
  j.AposFormShow();
  EXPECT_TRUE(Chamou(d.window, "StartOneShotTimer:60000"));
  d.demo.WriteSis("COPIA_RECUPERACAO_MINUTOS=0\r\n");
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Mudança"));
  j.copia().TimerCopiaTimer();
  EXPECT_FALSE(j.copia().Ativa());
  EXPECT_EQ(dados.Copias().size(), 1u);
}

// Minutes whose milliseconds do not fit an int: cut to a day, and said so
// once (the tests run under UBSan, which ends an overflowing run).
TEST(CopiaPeriodica, IntervalBeyondADayIsCutWithAWarning) {
  PastaDados dados;
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  const char* const grandes[] = {"40000", "2147483647", "99999999999999999999"};
  for (const char* valor : grandes) {
    SCOPED_TRACE(valor);
    d.demo.WriteSis(std::string("COPIA_RECUPERACAO_MINUTOS=") + valor + "\r\n");
    EXPECT_EQ(MinutosCopiaRecuperacao(*d.form), 24 * 60);
  }
  d.demo.WriteSis("COPIA_RECUPERACAO_MINUTOS=-99999999999999999999\r\n");
  EXPECT_EQ(MinutosCopiaRecuperacao(*d.form), 0);

  Prepara(d, "1", "13");
  d.demo.WriteSis("COPIA_RECUPERACAO_MINUTOS=40000\r\n");
  JanelaPrincipal j(*d.form, {});
  j.AposFormShow();
  EXPECT_TRUE(j.copia().Ativa());
  EXPECT_TRUE(Chamou(d.window, "StartOneShotTimer:86400000"));
  ASSERT_EQ(d.ui.messages.size(), 1u);
  const MessageRequest& m = d.ui.messages[0];
  EXPECT_EQ(m.icon, MsgIcon::kWarning);
  EXPECT_NE(m.text.find("COPIA_RECUPERACAO_MINUTOS"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("40000"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("sis.ini"), std::string::npos) << m.text;
  // The next runs reschedule with the same value and say nothing more.
  j.copia().TimerCopiaTimer();
  EXPECT_EQ(d.ui.messages.size(), 1u);
}

TEST(JanelaPrincipal, CloseOffersFileTabsThenTheDocumentAndStopsTheCopies) {
  PastaDados dados;
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Prepara(d, "1", "13");
  const fs::path nota = d.demo.path() / "nota.txt";
  WriteFile(nota, "Nota");
  PortasJanela p;
  p.arquivos.abrir = [nota] { return std::optional<fs::path>(nota); };
  JanelaPrincipal j(*d.form, std::move(p));
  j.AposFormShow();
  ASSERT_TRUE(j.abas().rvActionOpen1Execute());
  DocCursor(j.abas().Documento(1)).InsertText("Outra ", 0);
  j.abas().DocumentoAlterado();
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Fulano"));

  d.ui.answers = {MsgAnswer::kYes, MsgAnswer::kYes};
  EXPECT_TRUE(j.FormClose(true));
  ASSERT_GE(d.ui.messages.size(), 2u);
  EXPECT_EQ(d.ui.messages[0].text, "Deseja salvar as alterações em \"nota.txt\"?");
  EXPECT_EQ(d.ui.messages[1].text, "Deseja Salvar Documento Aberto?");
  EXPECT_EQ(ReadFile(nota), "Outra Nota\r\n");
  EXPECT_NE(d.TextoDocumento(1, "2026", 13).find("Fulano"), std::string::npos);
  EXPECT_FALSE(j.copia().Ativa());
  j.copia().TimerCopiaTimer();
  EXPECT_TRUE(dados.Copias().empty());
}

TEST(JanelaPrincipal, ClosingWithoutSavingDropsThePeriodicCopy) {
  PastaDados dados;
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Prepara(d, "1", "13");
  JanelaPrincipal j(*d.form, {});
  j.AposFormShow();
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Rascunho"));
  j.copia().TimerCopiaTimer();
  ASSERT_EQ(dados.Copias().size(), 1u);
  d.ui.answers = {MsgAnswer::kNo};
  EXPECT_TRUE(j.FormClose(false));
  EXPECT_EQ(d.ui.texts().front(), "Deseja Salvar Documento Aberto?");
  EXPECT_TRUE(dados.Copias().empty());
  EXPECT_EQ(d.TextoDocumento(1, "2026", 13).find("Rascunho"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
