// The window's document actions offscreen: import of an RTF file and of a
// Word file through the converter, the failures that keep the document,
// PDF export with the proposed name and the text in the file, and the
// document tabs with their tab bar.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <deque>

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "data/module/dm_editor.h"
#include "convert/importacao.h"
#include "editor/main_form.h"
#include "editor/exporta_pdf.h"
#include "editor/janela_principal.h"
#include "editor/modelo_pagina.h"
#include "ui/editor/acoes_documento.h"
#include "ui/editor/icones.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "support/file_faults.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using qt::AcoesDocumento;
using qt::JanelaRibbon;
using test::ReadFile;
using test::RecordingUi;
using test::TempDir;
using test::WriteFile;

std::string Rtf(const std::string& texto) {
  Document d;
  DocCursor(d).InsertText(texto, 0);
  return WriteRtf(d);
}

std::string TextoDaVista(JanelaRibbon& j) { return j.vista().corpo().toPlainText().toStdString(); }

bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

// The window with the logic of a secretariat document held in memory.
class Acoes : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.SessaoModulo = "ZLQ";
    dm_ = std::make_unique<TdmEditor>(ui_, ConnectionRequest{.where = {pasta_.path()}, .modo = "ZLQ"});
    janela_ = std::make_unique<JanelaRibbon>("ZLQ");
    form_ = std::make_unique<MainForm>(*dm_, *janela_, ui_, session_, "ZLQ", SettingsLocation{pasta_.path()});
    acoes_ = std::make_unique<AcoesDocumento>(*janela_, *form_);
    PortasJanela p;
    p.arquivos = acoes_->Dialogos();
    principal_ = std::make_unique<JanelaPrincipal>(*form_, std::move(p));
    principal_->FormCreate();
    qt::AcoesJanela a;
    acoes_->Liga(a, *principal_);
    janela_->SetAcoes(std::move(a));

    data::Dataset& rtf = dm_->cdsRTF;
    rtf.CreateDataSet({data::FieldDef("TEXTO_RTF", data::FieldType::kMemo, 0)});
    rtf.Append();
    rtf.FieldByName("TEXTO_RTF").Set(Rtf("Texto original do documento"));
    rtf.Post();
    rtf.MergeChangeLog();
    form_->bound().Bind(&rtf, "TEXTO_RTF");
    form_->estado.TituloDocumento = "LEI";
    form_->estado.NumeroAtual = "12";
    form_->estado.ExercicioAtual = "2018";
  }
  void TearDown() override {
    principal_.reset();
    acoes_.reset();
    form_.reset();
    janela_.reset();
  }

  data::Dataset& Registro() { return dm_->cdsRTF; }
  std::string TextoGuardado() { return Registro().Get("TEXTO_RTF").AsString(); }

  TempDir pasta_;
  RecordingUi ui_;
  HostSession session_;
  std::unique_ptr<TdmEditor> dm_;
  std::unique_ptr<JanelaRibbon> janela_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<AcoesDocumento> acoes_;
  std::unique_ptr<JanelaPrincipal> principal_;
};

TEST_F(Acoes, ImportedRtfReplacesTheTextUnsavedInEditState) {
  const fs::path f = pasta_.path() / "novo.rtf";
  WriteFile(f, Rtf("Texto importado do disco"));
  std::string filtro;
  acoes_->dialogo_importar = [&](const std::string& lista) {
    filtro = lista;
    return std::pair<fs::path, int>{f, 1};
  };
  ui_.answers = {MsgAnswer::kYes};  // "Do &Disco"
  acoes_->actImportarExecute();

  ASSERT_FALSE(ui_.messages.empty());
  const MessageRequest& q = ui_.messages.front();
  EXPECT_EQ(q.caption, "Confirmação");
  EXPECT_EQ(q.text, kPerguntaImportacao);
  EXPECT_EQ(q.button_labels, (std::vector<std::string>{"Do &Disco", "Do S&istema", "&Cancelar"}));
  EXPECT_EQ(ui_.messages.size(), 1u) << ui_.messages.back().text;
  EXPECT_EQ(filtro, TextoFiltroImportacao());
  EXPECT_TRUE(Tem(TextoDaVista(*janela_), "Texto importado do disco"));
  EXPECT_FALSE(Tem(TextoDaVista(*janela_), "original"));
  EXPECT_TRUE(Tem(TextoGuardado(), "Texto importado do disco"));
  EXPECT_EQ(Registro().State(), data::DatasetState::kEdit);
  EXPECT_TRUE(Registro().UpdatesPending());  // nothing went to a server
  EXPECT_FALSE(dm_->Carregando().visible);
}

TEST_F(Acoes, WordFileComesThroughTheConverter) {
  if (!FindConverter({})) GTEST_SKIP() << "no document converter installed";
  // A Word file made by the converter itself from an RTF.
  const fs::path origem = pasta_.path() / "origem.rtf";
  WriteFile(origem, Rtf("Parecer vindo do Word"));
  const fs::path saida = pasta_.path() / "docx";
  fs::create_directories(saida);
  const std::string cmd = "soffice --headless -env:UserInstallation=file://" + (pasta_.path() / "perfil").string() +
                          " --convert-to docx --outdir '" + saida.string() + "' '" + origem.string() +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  const fs::path docx = saida / "origem.docx";
  ASSERT_TRUE(fs::exists(docx));

  acoes_->dialogo_importar = [&](const std::string&) { return std::pair<fs::path, int>{docx, 2}; };
  ui_.answers = {MsgAnswer::kYes};
  acoes_->actImportarExecute();
  EXPECT_EQ(ui_.messages.size(), 1u) << ui_.messages.back().text;
  EXPECT_TRUE(Tem(TextoDaVista(*janela_), "Parecer vindo do Word"));
  EXPECT_EQ(Registro().State(), data::DatasetState::kEdit);
}

TEST_F(Acoes, FailedImportsKeepTheDocument) {
  const fs::path ruim = pasta_.path() / "ruim.docx";
  WriteFile(ruim, "isto não é um documento");
  struct Caso {
    const char* nome;
    MsgAnswer resposta;
    fs::path arquivo;
    int filtro;
    bool conversor_ausente;
    std::string mensagem;  // "" : no message after the question
  };
  const std::vector<Caso> casos = {
      {"cancelled question", MsgAnswer::kCancel, {}, 1, false, ""},
      {"cancelled dialog", MsgAnswer::kYes, {}, 1, false, std::string(kMsgArquivoNaoEncontrado)},
      {"missing file", MsgAnswer::kYes, pasta_.path() / "nao_existe.rtf", 1, false,
       std::string(kMsgArquivoNaoEncontrado)},
      {"no converter", MsgAnswer::kYes, ruim, 2, true, MensagemConversorAusente()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ui_.messages.clear();
    ui_.answers = {c.resposta};
    bool perguntou = false;
    acoes_->dialogo_importar = [&](const std::string&) {
      perguntou = true;
      return std::pair<fs::path, int>{c.arquivo, c.filtro};
    };
    acoes_->conversor.soffice = c.conversor_ausente ? pasta_.path() / "sem_soffice" : fs::path();
    acoes_->actImportarExecute();
    EXPECT_EQ(perguntou, c.resposta != MsgAnswer::kCancel);
    if (c.mensagem.empty()) {
      EXPECT_EQ(ui_.messages.size(), 1u);
    } else {
      ASSERT_EQ(ui_.messages.size(), 2u);
      EXPECT_EQ(ui_.messages.back().text, c.mensagem);
    }
    EXPECT_TRUE(Tem(TextoDaVista(*janela_), "Texto original do documento"));
    EXPECT_TRUE(Tem(TextoGuardado(), "Texto original do documento"));
    EXPECT_FALSE(dm_->Carregando().visible);
  }
}

TEST_F(Acoes, WhereTheImportComesFrom) {
  struct Caso {
    const char* modulo;
    std::deque<MsgAnswer> respostas;
    bool pergunta, dialogo, sistema;
  };
  const Caso casos[] = {
      {"ZLQ", {MsgAnswer::kNo}, true, false, true},     // "Do S&istema"
      {"ZLQ", {MsgAnswer::kCancel}, true, false, false},
      {"KORV", {}, false, true, false},                  // management hosts import from disk at once
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modulo) + " " + std::to_string(c.respostas.size()));
    session_.SessaoModulo = c.modulo;
    ui_.messages.clear();
    ui_.answers = c.respostas;
    bool dialogo = false, sistema = false;
    acoes_->dialogo_importar = [&](const std::string&) {
      dialogo = true;
      return std::pair<fs::path, int>{fs::path(), 1};
    };
    acoes_->importa_do_sistema = [&] { sistema = true; };
    acoes_->actImportarExecute();
    EXPECT_EQ(!ui_.messages.empty() && ui_.messages[0].text == kPerguntaImportacao, c.pergunta);
    EXPECT_EQ(dialogo, c.dialogo);
    EXPECT_EQ(sistema, c.sistema);
  }
}

TEST_F(Acoes, PdfHasTheProposedNameTheExtensionAndTheViewsText) {
  // Typed in the view, not yet in the document.
  QTextCursor c(&janela_->vista().corpo());
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" e acrescentado"));
  std::string proposto;
  const fs::path escolhido = pasta_.path() / "saida" / "lei12";
  fs::create_directories(escolhido.parent_path());
  acoes_->dialogo_pdf = [&](const std::string& p) {
    proposto = p;
    return std::optional<fs::path>(escolhido);
  };
  acoes_->actPDFExecute();

  EXPECT_EQ(proposto, "LEI-12-2018");
  const fs::path pdf = pasta_.path() / "saida" / "lei12.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(fs::exists(pasta_.path() / "tempforpdf.rtf"));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, std::string(kMsgArquivoExportado) + pdf.string());
  const fs::path txt = pasta_.path() / "saida" / "lei12.txt";
  ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  EXPECT_TRUE(Tem(ReadFile(txt), "Texto original do documento e acrescentado")) << ReadFile(txt);

  // Cancelled: nothing more is said.
  acoes_->dialogo_pdf = [](const std::string&) { return std::optional<fs::path>(); };
  acoes_->actPDFExecute();
  EXPECT_EQ(ui_.messages.size(), 1u);
}

TEST_F(Acoes, PdfOnAFailingDiskKeepsTheEarlierFilesAndSaysWhy) {
  const fs::path pdf = pasta_.path() / "saida" / "lei12.pdf";
  fs::create_directories(pdf.parent_path());
  acoes_->dialogo_pdf = [&](const std::string&) { return std::optional<fs::path>(pdf); };
  // The scratch file as this document makes it, so that its replacement by
  // the same bytes changes nothing when the PDF is what fails.
  acoes_->actPDFExecute();
  ASSERT_EQ(ui_.messages.size(), 1u);
  WriteFile(pdf, "%PDF earlier good copy");
  std::vector<test::FileFault> faults;
  for (const test::FileFault& f : test::EveryFault()) {
    faults.push_back(f);                     // the scratch RTF file
    faults.push_back({f.step, 2, f.error});  // the PDF
  }
  test::ExpectFaultsLeaveFolderAsItWas(
      pasta_.path(),
      [&] {
        ui_.messages.clear();
        acoes_->actPDFExecute();
        for (const auto& m : ui_.messages)
          if (Tem(m.text, std::string(kMsgArquivoExportado))) return Status::Ok();
        return ui_.messages.size() == 1 ? Status::Error(ui_.messages[0].text) : Status::Error("not one message");
      },
      {pasta_.path().string()}, faults);
  // Which file failed is said.
  internal::ScopedFileFault fault(internal::FileStep::kWrite, 2, ENOSPC);
  ui_.messages.clear();
  acoes_->actPDFExecute();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(Tem(ui_.messages[0].text, pdf.string())) << ui_.messages[0].text;
}

TEST_F(Acoes, TemplateActionsAreOnTheRibbonAndADatabaseErrorChangesNothing) {
  QAction* cab = janela_->acao(QStringLiteral("actInsertCabecalho"));
  QAction* mar = janela_->acao(QStringLiteral("actMargemModel"));
  ASSERT_TRUE(cab && mar);
  EXPECT_TRUE(cab->isEnabled());
  EXPECT_TRUE(mar->isEnabled());
  // No database in the settings: reading the template fails.
  Document& doc = form_->bound().document();
  Paragraph p;
  p.runs.push_back(Run::Text("Cabeçalho do documento"));
  doc.header.blocks.assign(1, Block(std::move(p)));
  const Document antes = doc;
  for (QAction* a : {cab, mar}) {
    ui_.messages.clear();
    a->trigger();
    ASSERT_EQ(ui_.messages.size(), 1u) << a->objectName().toStdString();
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::kError);
    EXPECT_NE(ui_.messages[0].text, kMsgCabecalhoImportado);
    EXPECT_EQ(form_->bound().document().header, antes.header);
    EXPECT_EQ(form_->bound().document().page, antes.page);
    EXPECT_EQ(Registro().State(), data::DatasetState::kBrowse);
  }
}

TEST_F(Acoes, TabsThroughTheWindow) {
  QTabBar& bar = acoes_->SRVTabSet1();
  QAction* fechar = janela_->acao(QStringLiteral("actClose"));
  ASSERT_NE(fechar, nullptr);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_FALSE(fechar->isEnabled());

  janela_->acao(QStringLiteral("rvActionNew1"))->trigger();
  EXPECT_EQ(principal_->abas().Count(), 2u);
  EXPECT_EQ(bar.count(), 2);
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(bar.currentIndex(), 1);
  EXPECT_TRUE(fechar->isEnabled());
  EXPECT_EQ(TextoDaVista(*janela_), "");

  // Switching back shows the bound document.
  bar.setCurrentIndex(0);
  EXPECT_EQ(principal_->abas().ActiveEditor(), 0u);
  EXPECT_TRUE(Tem(TextoDaVista(*janela_), "Texto original do documento"));

  // An open that is cancelled leaves no tab behind.
  acoes_->dialogo_abrir = [] { return std::optional<fs::path>(); };
  janela_->acao(QStringLiteral("rvActionOpen1"))->trigger();
  EXPECT_EQ(bar.count(), 2);
  EXPECT_EQ(principal_->abas().ActiveEditor(), 0u);

  // The close action closes the active tab, never the bound one.
  fechar->trigger();
  EXPECT_EQ(principal_->abas().Count(), 2u);
  bar.setCurrentIndex(1);
  fechar->trigger();
  EXPECT_EQ(principal_->abas().Count(), 1u);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_FALSE(fechar->isEnabled());
  EXPECT_TRUE(Tem(TextoDaVista(*janela_), "Texto original do documento"));
}

// A row opened for reading only (a template reopened after it was made, a
// document the host did not merge) goes into edit state with the first key,
// so the save writes the typed text and the close asks about it.
TEST_F(Acoes, TypingPutsTheBoundRowIntoEditStateAndTheSaveWritesIt) {
  ASSERT_EQ(Registro().State(), data::DatasetState::kBrowse);
  janela_->show();
  janela_->FocusEditor();
  QTest::keyClicks(&janela_->vista(), "Digitado ");
  EXPECT_EQ(Registro().State(), data::DatasetState::kEdit);
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  EXPECT_TRUE(Tem(TextoGuardado(), "Digitado")) << TextoGuardado();
  EXPECT_TRUE(Tem(TextoGuardado(), "Texto original do documento"));
}

// "Cor da Página" on the ribbon's "Avançado" page, between "Inserir" and
// "Configurar Página": a colour of the menu, "Mais Cores..." and "Sem Cor"
// change the bound document, put its row into edit state (so that the save
// and the close question follow) and the save stores the colour.
TEST_F(Acoes, PageColourChangesTheDocumentAndTheSaveStoresIt) {
  QWidget* pagina = janela_->findChild<QWidget*>(QStringLiteral("PaginaAvancado"));
  ASSERT_NE(pagina, nullptr);
  QLayout* grupos = pagina->layout();
  auto lugar = [&](const char* nome) {
    return grupos->indexOf(pagina->findChild<QWidget*>(QString::fromLatin1(nome)));
  };
  EXPECT_LT(lugar("grpInsert"), lugar("grpBackground"));
  EXPECT_LT(lugar("grpBackground"), lugar("grpPageSetup"));
  auto* cor = janela_->findChild<QToolButton*>(QStringLiteral("btnCorPagina"));
  ASSERT_NE(cor, nullptr);
  ASSERT_NE(cor->menu(), nullptr);
  QStringList itens;
  for (QAction* a : cor->menu()->actions())
    if (!a->isSeparator()) itens << a->text();
  EXPECT_GE(itens.size(), 6);
  EXPECT_EQ(itens.mid(itens.size() - 2), QStringList({QStringLiteral("Sem Cor"), QStringLiteral("Mais Cores...")}));

  ASSERT_EQ(Registro().State(), data::DatasetState::kBrowse);
  janela_->acao(QStringLiteral("actCorPagina4"))->trigger();
  const Color azul{222, 235, 247};
  EXPECT_EQ(form_->bound().document().page_color, azul);
  EXPECT_EQ(janela_->vista().CorPagina(), azul) << "the view shows it";
  EXPECT_EQ(Registro().State(), data::DatasetState::kEdit);
  EXPECT_TRUE(TextoDaVista(*janela_).find("Texto original do documento") != std::string::npos);
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  Result<Document> guardado = ReadRtf(TextoGuardado());
  ASSERT_TRUE(guardado.ok());
  EXPECT_EQ(guardado->page_color, azul);
  EXPECT_TRUE(Tem(TextoGuardado(), "Texto original do documento"));

  // "Mais Cores...": a cancelled dialog changes nothing, a chosen colour is set.
  std::optional<Color> resposta;
  std::optional<Color> mostrada;
  janela_->escolhe_cor = [&](const std::optional<Color>& atual) {
    mostrada = atual;
    return resposta;
  };
  janela_->acao(QStringLiteral("actCorPaginaMais"))->trigger();
  EXPECT_EQ(mostrada, azul) << "the dialog starts on the current colour";
  EXPECT_EQ(form_->bound().document().page_color, azul);
  resposta = Color{10, 20, 30};
  janela_->acao(QStringLiteral("actCorPaginaMais"))->trigger();
  EXPECT_EQ(form_->bound().document().page_color, resposta);

  janela_->acao(QStringLiteral("actCorPaginaSemCor"))->trigger();
  EXPECT_EQ(form_->bound().document().page_color, std::nullopt);
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  EXPECT_FALSE(Tem(TextoGuardado(), "background")) << TextoGuardado();
}

// A page set-up change is a change of the document like typing: the row of
// a document opened for reading goes into edit state at once, so a save
// right after it stores the new page.
TEST_F(Acoes, PageSetUpPutsTheBoundRowIntoEditState) {
  ASSERT_EQ(Registro().State(), data::DatasetState::kBrowse);
  janela_->acao(QStringLiteral("actPaisagem"))->trigger();
  EXPECT_EQ(Registro().State(), data::DatasetState::kEdit);
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  Result<Document> guardado = ReadRtf(TextoGuardado());
  ASSERT_TRUE(guardado.ok());
  EXPECT_EQ(guardado->page.orientation, Orientation::kLandscape);
}

// A tab of a file keeps its page colour when saved as RTF, and the colour
// marks it modified.
TEST_F(Acoes, FileTabKeepsThePageColourInItsRtf) {
  janela_->acao(QStringLiteral("rvActionNew1"))->trigger();
  ASSERT_EQ(principal_->abas().ActiveEditor(), 1u);
  janela_->acao(QStringLiteral("actCorPagina1"))->trigger();
  EXPECT_TRUE(principal_->abas().Modificado(1));
  EXPECT_EQ(Registro().State(), data::DatasetState::kBrowse) << "the bound row is not this tab's";
  const fs::path arquivo = pasta_.path() / "colorido.rtf";
  acoes_->dialogo_salvar = [&](const std::string&) { return std::optional<fs::path>(arquivo); };
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  Result<Document> lido = ReadRtf(ReadFile(arquivo));
  ASSERT_TRUE(lido.ok());
  EXPECT_EQ(lido->page_color, (Color{255, 242, 204}));
  EXPECT_FALSE(principal_->abas().Modificado(1));
}

TEST_F(Acoes, TabImagesFollowTheDocument) {
  QTabBar& bar = acoes_->SRVTabSet1();
  auto imagem = [&bar](int tab) {
    return bar.tabIcon(tab).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  auto desenho = [](int n) { return qt::ImagemAba(n).convertToFormat(QImage::Format_ARGB32_Premultiplied); };
  janela_->acao(QStringLiteral("rvActionNew1"))->trigger();
  ASSERT_EQ(bar.count(), 2);
  EXPECT_EQ(imagem(1), desenho(0)) << "new, no file";

  janela_->show();
  janela_->FocusEditor();
  QTest::keyClicks(&janela_->vista(), "texto novo");
  EXPECT_EQ(bar.tabData(1).toInt(), 4);
  EXPECT_EQ(imagem(1), desenho(4)) << "new and modified";

  // Saved as RTF: the RTF picture, no longer modified.
  const fs::path arquivo = pasta_.path() / "oficio.rtf";
  acoes_->dialogo_salvar = [&](const std::string&) { return std::optional<fs::path>(arquivo); };
  janela_->acao(QStringLiteral("rvActionSave1"))->trigger();
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(imagem(1), desenho(2));

  // The saved file is a recent one: the ribbon's list opens it again in a
  // new tab.
  janela_->acao(QStringLiteral("rvActionNew1"))->trigger();
  janela_->acao(QStringLiteral("actRecentes"))->trigger();
  auto* recentes = janela_->findChild<QMenu*>(QStringLiteral("mnuRecentes"));
  ASSERT_NE(recentes, nullptr);
  ASSERT_FALSE(recentes->actions().isEmpty());
  EXPECT_EQ(recentes->actions().front()->text(), QStringLiteral("oficio.rtf"));
  recentes->actions().front()->trigger();
  recentes->close();
  EXPECT_TRUE(Tem(TextoDaVista(*janela_), "texto novo"));
}

}  // namespace
}  // namespace tav
