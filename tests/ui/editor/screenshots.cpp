// editor_qt_screenshots <folder> [document.rtf]: PNG pictures of the main
// window as a user sees it (offscreen unless a platform is chosen), for
// review. The document is the given RTF file, else a decree of the test
// fixtures repeated over several pages:
//   janela.png      the document with header, footer and page numbers
//   janela_zoom.png the same at 60 %, several pages in view
//   pagina_100.png, pagina_50.png  the page view with its rulers at 100 % and 50 %
//   rascunho.png, web.png          the draft and web layouts
//   miniaturas.png  the window with the thumbnail strip, in centimetres
//   ribbon_N.png    each ribbon page
//   capa.png        the cover of a batch run
//   caixa.png       a question box
//   carregando.png  the general progress window
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/qt_ui.h"
#include "formats/rtf/rtf_reader.h"

namespace {

bool Save(const QPixmap& pixmap, const std::filesystem::path& file) {
  if (!pixmap.save(QString::fromStdString(file.string()), "PNG")) {
    std::fprintf(stderr, "could not write %s\n", file.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

tav::Document Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(TAV_FIXTURES_DIR) / "rtf" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  tav::Result<tav::Document> doc = tav::ReadRtf(bytes.str());
  return doc.ok() ? std::move(doc).value() : tav::Document{};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: editor_qt_screenshots <folder> [document.rtf]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // A decree on A4 pages: the fixture's text repeated so that it runs over
  // several pages, with its header and footer.
  tav::Document doc;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    tav::Result<tav::Document> read = tav::ReadRtf(bytes.str());
    if (!in || !read.ok()) {
      std::fprintf(stderr, "could not read %s\n", argv[2]);
      return 1;
    }
    doc = std::move(read).value();
  } else {
    doc = Fixture("lo_decreto_a5.rtf");
    doc.page = tav::PageSetup{};
    doc.page.margin_left_mm = 35;
    doc.page.margin_right_mm = 15;
    const tav::Story body = doc.body;
    for (int i = 0; i < 6; ++i)
      doc.body.blocks.insert(doc.body.blocks.end(), body.blocks.begin(), body.blocks.end());
  }

  tav::qt::JanelaRibbon w("ZLQ");
  tav::qt::AcoesJanela acoes;
  acoes.numeracao = [] {
    tav::render::PageNumbering n;
    n.numero_pagina = "2";
    n.posicao_numero = "C";
    return n;
  };
  acoes.salvar = [] {};
  acoes.inserir_campo = [](const std::string&, const tav::Position&) {};
  w.SetAcoes(acoes);
  w.resize(1400, 950);
  w.SetCaption("[ 45/2026  (DECRETO) ] - Editor Tarvenel Software");
  w.SetStatusPanel(5, "Exercício: 2026");
  w.SetStatusPanel(6, "ADMIN");
  w.SetStatusPanel(7, "Versão: 1.0.0.0 (1.0.0.0)");
  w.SetStatusPanel(8, "Secretaria");
  w.SetStatusPanel(9, "Câmara Municipal de Vila Serena");
  w.SetTemplateLabel("DECRETO");
  w.SetFieldList({"===SISTEMA============================================", "{{PREFEITO}}", "{{MUNICIPIO}}",
                  "{{DATA DOCUMENTO EXTENSO}}"});
  w.SetDataTree({{"ENTIDADE", {"PREFEITO", "VICE PREFEITO", "MUNICIPIO", "COMARCA"}},
                 {"DOCUMENTO", {"NUMERO", "DATA DOCUMENTO", "EMENTA / PARAGRAFO"}},
                 {"AUTORES", {"AUTORES", "AUTORES E CARGOS"}}});
  w.ShowDocument(&doc);
  w.show();
  app.processEvents();
  w.FocusEditor();
  w.vista().SetZoom(w.vista().ZoomLarguraPagina());
  w.vista().verticalScrollBar()->setValue(0);
  app.processEvents();
  bool ok = Save(w.grab(), out / "janela.png");

  w.vista().SetZoom(60);
  w.vista().verticalScrollBar()->setValue(w.vista().verticalScrollBar()->maximum() / 2);
  app.processEvents();
  ok &= Save(w.grab(), out / "janela_zoom.png");

  // The page view with its rulers, at two zoom levels.
  QWidget* area = w.findChild<QWidget*>(QStringLiteral("pnlEditor"));
  for (int zoom : {100, 50}) {
    w.vista().SetZoom(zoom);
    w.vista().verticalScrollBar()->setValue(0);
    app.processEvents();
    ok &= Save(area->grab(), out / ("pagina_" + std::to_string(zoom) + ".png"));
  }
  w.vista().SetZoom(100);
  for (const char* layout : {"srvActionLayoutDraft1", "srvActionLayoutWeb1"}) {
    w.acao(QString::fromLatin1(layout))->trigger();
    w.vista().verticalScrollBar()->setValue(0);
    app.processEvents();
    ok &= Save(w.grab(), out / (layout == std::string("srvActionLayoutDraft1") ? "rascunho.png" : "web.png"));
  }
  w.acao(QStringLiteral("srvActionLayoutPrint1"))->trigger();
  w.SetUnidade(tav::qt::Unidade::kCm);
  w.acao(QStringLiteral("srvActionThumbnails1"))->trigger();
  app.processEvents();
  w.vista().SetZoom(w.vista().ZoomLarguraPagina());
  w.vista().verticalScrollBar()->setValue(0);
  app.processEvents();
  ok &= Save(w.grab(), out / "miniaturas.png");
  w.acao(QStringLiteral("srvActionThumbnails1"))->trigger();
  w.SetUnidade(tav::qt::Unidade::kMm);

  for (int i = 0; i < w.ribbon().count(); ++i) {
    w.ribbon().setCurrentIndex(i);
    app.processEvents();
    ok &= Save(w.ribbon().grab(), out / ("ribbon_" + std::to_string(i) + ".png"));
  }
  w.ribbon().setCurrentIndex(0);

  tav::CoverState cover;
  cover.visible = true;
  cover.bars = true;
  cover.total = 3;
  cover.done = 1;
  cover.documento = "Decreto Legislativo 5/2026";
  cover.contato = "Maria da Silva";
  w.SetCover(cover);
  app.processEvents();
  ok &= Save(w.grab(), out / "capa.png");
  w.SetCoverVisible(false);

  QMessageBox box(QMessageBox::Question, QStringLiteral("Atenção"), QStringLiteral("Deseja Salvar Documento Aberto?"),
                  QMessageBox::Yes | QMessageBox::No, &w);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  box.show();
  app.processEvents();
  ok &= Save(box.grab(), out / "caixa.png");
  box.hide();

  tav::qt::QtUi ui;
  ui.SetProgress({true, "Carregando Itens...", true, 8, 3});
  app.processEvents();
  ok &= Save(ui.Carregando().grab(), out / "carregando.png");
  ui.SetProgress({});
  return ok ? 0 : 1;
}
