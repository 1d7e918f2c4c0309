// The close of the real window after each action that takes the view's text
// into the document (preview, print, PDF, layouts, tabs, page set-up, the
// periodic copy): words typed after a save never leave without the save
// question, and "Sim" stores them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "editor/close_sequence.h"
#include "editor/demo_fixture.h"
#include "editor/janela_principal.h"
#include "ui/editor/acoes_documento.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"

namespace tav::test {
namespace {

// Closes the next modal window (a preview, a dialog) once it shows.
void FechaProximaJanelaModal() {
  // The 100 ms delay lets the action open its modal window first; the timer then fires inside that
  // window's own event loop, and if no modal window is active by then, nothing is closed.
  QTimer::singleShot(100, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
}

// The Qt window wired to its logic on the demo law 13/2026.
struct Janela {
  // Declaration order matters: janela exists before d takes its address, and d exists before the
  // constructor body hands d.form to acoes and principal.
  qt::JanelaRibbon janela{"ZLQ"};
  DemoEditor d{SessaoDemo("ZLQ", "1", "13"), "ZLQ", &janela};
  std::unique_ptr<qt::AcoesDocumento> acoes;
  std::unique_ptr<JanelaPrincipal> principal;

  Janela() {
    // The setup runs in this order: actions over the window and form, the main window built on the
    // actions' file dialogs, FormCreate, then the actions linked to the main window and handed to
    // the Qt window.
    acoes = std::make_unique<qt::AcoesDocumento>(janela, *d.form);
    PortasJanela p;
    p.arquivos = acoes->Dialogos();
    principal = std::make_unique<JanelaPrincipal>(*d.form, std::move(p));
    principal->FormCreate();
    qt::AcoesJanela a;
    acoes->Liga(a, *principal);
    janela.SetAcoes(std::move(a));
    // These four keys name the document that AbreDocumento opens; Gravado reads the stored text
    // back with the same company, year and number.
    DocumentoAtual& e = d.form->estado;
    e.EmpresaAtual = "1";
    e.TipoAtual = "1";
    e.ExercicioAtual = "2026";
    e.NumeroAtual = "13";
    // The form's text is bound to the TEXTO_RTF field before the document opens, so a save writes
    // into that field.
    d.form->bound().Bind(&d.dm->cdsRTF, "TEXTO_RTF");
    d.form->AbreDocumento("1");
    principal->AposFormShow();
    janela.show();
    janela.FocusEditor();
  }
  ~Janela() {
    principal.reset();
    acoes.reset();
  }
  void Digita(const char* texto) { QTest::keyClicks(&janela.vista(), texto); }
  void Aciona(const char* nome) {
    QAction* a = janela.acao(QString::fromLatin1(nome));
    ASSERT_NE(a, nullptr) << nome;
    a->trigger();
  }
  // Reads only what a save stored, not what the view shows, so typed words appear here only after
  // they are saved.
  std::string Gravado() { return d.TextoDocumento(1, "2026", 13); }
};

TEST(Fechamento, WordsTypedAfterASaveAreAskedAboutAfterEveryActionThatTakesTheViewsText) {
  TempDir dados;
  // The data home points into a temporary folder, so files the window writes there stay out of the
  // user's folders; it is unset after the loop.
  setenv("XDG_DATA_HOME", dados.path().c_str(), 1);
  struct Caso {
    const char* nome;
    void (*acao)(Janela&);
  };
  const Caso casos[] = {
      {"print preview",
       [](Janela& j) {
         FechaProximaJanelaModal();
         j.Aciona("actVisualizarImpressao");
       }},
      {"print, then the preview",
       [](Janela& j) {
         FechaProximaJanelaModal();
         j.Aciona("actImprimir");
         FechaProximaJanelaModal();
         j.Aciona("actVisualizarImpressao");
       }},
      {"PDF export",
       [](Janela& j) {
         const std::filesystem::path pdf = j.d.demo.path() / "lei.pdf";
         // The PDF dialog is replaced by a lambda returning a fixed path in the demo folder, so
         // the export runs with no dialog.
         j.acoes->dialogo_pdf = [pdf](const std::string&) { return std::optional<std::filesystem::path>(pdf); };
         j.Aciona("actPDF");
       }},
      {"layout switches",
       [](Janela& j) {
         j.Aciona("srvActionLayoutDraft1");
         j.Aciona("srvActionLayoutPrint1");
       }},
      {"a second tab and back",
       [](Janela& j) {
         j.Aciona("rvActionNew1");
         // Switching back to tab 0 returns to the law's own tab after the new document took focus.
         j.principal->abas().SRVTabSet1Change(0);
       }},
      {"page set-up", [](Janela& j) { j.Aciona("actPaisagem"); }},
      {"the periodic copy", [](Janela& j) { j.principal->copia().TimerCopiaTimer(); }},
  };
  for (const Caso& c : casos) {
    // Each case gets a fresh window, so one case's saved text and state never reach the next.
    Janela j;
    j.Digita("Primeiras ");
    // The save comes first, so "Depois" is the only text left unsaved when the action runs.
    j.Aciona("rvActionSave1");
    ASSERT_NE(j.Gravado().find("Primeiras"), std::string::npos) << c.nome;
    j.Digita("Depois ");
    c.acao(j);
    // Earlier messages are cleared, so only the close's questions are counted, and a queued kYes
    // answers the save question.
    j.d.ui.messages.clear();
    j.d.ui.answers = {MsgAnswer::kYes};
    // FormClose(true) must go ahead rather than cancel; the stored text must then hold the words
    // typed after the save.
    EXPECT_TRUE(j.principal->FormClose(true)) << c.nome;
    bool perguntou = false;
    for (const MessageRequest& m : j.d.ui.messages) perguntou = perguntou || m.text == kPerguntaSalvar;
    EXPECT_TRUE(perguntou) << c.nome;
    EXPECT_NE(j.Gravado().find("Depois"), std::string::npos) << c.nome;
  }
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tav::test
