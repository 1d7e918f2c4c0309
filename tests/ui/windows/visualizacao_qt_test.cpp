/*
 * Tests the preview and print windows: PainelPreview's zoom box, TFVisualizacao loading a stored
 * document with highlights and page buttons, the print previews built by
 * DocumentoPreviewImpressao, MostraPreviewImpressao and MostraPaginasComoImpressas, and
 * ImprimePaginas writing PDFs. Paginas builds the documents in memory. For TFVisualizacao,
 * GravaDocumento first stores them as RTF rows in the demo database. Preview windows that block
 * are driven through WhenModal, registered before the blocking call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "data/fb/statement.h"
#include "formats/rtf/rtf_writer.h"
#include "qt_app.h"
#include "render/units.h"
#include "support/recording_ui.h"
#include "support/test_support.h"
#include "windows/demo_database.h"
#include "ui/windows/impressao.h"
#include "ui/windows/painel_preview.h"
#include "ui/windows/preview_impressao.h"
#include "ui/windows/tf_visualizacao.h"

namespace tav::windows {
namespace {

using tav::test::RecordingUi;

// `pages` pages of body text, each after a page break, and a header.
Document Paginas(int pages) {
  Document doc;
  // Cleared so the body holds exactly `pages` paragraphs, one per page.
  doc.body.blocks.clear();
  for (int n = 1; n <= pages; ++n) {
    Paragraph p;
    // Every paragraph but the first starts with a page break, so Paginas(3) gives three paragraphs
    // and two breaks.
    if (n > 1) p.runs.push_back(Run::PageBreak());
    p.runs.push_back(Run::Text("Página " + std::to_string(n) + " do projeto de lei"));
    doc.body.blocks.push_back(p);
  }
  Paragraph h;
  h.runs.push_back(Run::Text("Câmara Municipal"));
  doc.header.blocks.push_back(h);
  return doc;
}

void Digita(QComboBox& cmb, const QString& text) {
  // Replaces the text with typed keys, then presses Enter so the box commits the entry.
  cmb.lineEdit()->clear();
  QTest::keyClicks(cmb.lineEdit(), text);
  QTest::keyClick(cmb.lineEdit(), Qt::Key_Return);
}

QPushButton& Botao(QWidget& w, const char* name) {
  auto* b = w.findChild<QPushButton*>(name);
  EXPECT_NE(b, nullptr) << name;
  return *b;
}

TEST(PainelPreviewTest, ZoomBoxRules) {
  RecordingUi ui;
  QDialog janela;
  // Parented to janela, which owns and deletes it.
  auto* painel = new PainelPreview(ui, &janela);
  janela.resize(800, 600);
  painel->resize(800, 600);
  janela.show();
  painel->SetDocument(Paginas(2));
  PagePreview& preview = painel->SRVPreview1();
  QComboBox& cmb = painel->cmb();
  EXPECT_EQ(preview.ZoomPercent(), 100);
  EXPECT_EQ(cmb.currentText(), "100%");

  struct Case {
    QString typed;
    int zoom;  // expected afterwards
    bool message;
  };
  // Values from 10 to 500 are accepted, with or without "%" and surrounding spaces. Rejected
  // entries keep the last zoom and raise the error. For example, "5" and "501" leave 75, and ""
  // and "25%%" leave 500.
  const Case cases[] = {
      {"250", 250, false}, {"75%", 75, false},  {"5", 75, true},    {"501", 75, true},  {"abc", 75, true},
      {" 10% ", 10, false}, {"500", 500, false}, {"", 500, true},   {"25%%", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    ui.messages.clear();
    Digita(cmb, c.typed);
    EXPECT_EQ(preview.ZoomPercent(), c.zoom);
    ASSERT_EQ(ui.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(ui.messages[0].text, "Insira um número entre 10 e 500");
      EXPECT_EQ(ui.messages[0].caption, "Scale");
      EXPECT_EQ(ui.messages[0].icon, MsgIcon::kError);
    } else {
      // Accepted entries are rewritten as the number followed by "%".
      EXPECT_EQ(cmb.currentText(), QString::number(c.zoom) + "%");
    }
  }
  // Enter was taken by the box: the window is still open.
  EXPECT_TRUE(janela.isVisible());

  // Whole pages: one page fits the window; page width: the page fills it.
  Digita(cmb, "Full page");
  const QSize view = preview.viewport()->size();
  EXPECT_LE(preview.PageRect(1).height(), view.height());
  EXPECT_LE(preview.PageRect(1).width(), view.width());
  // The box shows the percent computed for the whole-page fit.
  EXPECT_EQ(cmb.currentText(), QString::number(preview.ZoomPercent()) + "%");
  const int inteira = preview.ZoomPercent();
  cmb.setCurrentIndex(cmb.findText("Page width"));
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to imitate a
  // user's pick.
  emit cmb.activated(cmb.currentIndex());
  EXPECT_GT(preview.ZoomPercent(), inteira);
  EXPECT_LE(preview.PageRect(1).width(), view.width());
  // Page width fills the view to within 40 px and leaves the page taller than the view, so its
  // zoom is above the whole-page one.
  EXPECT_GT(preview.PageRect(1).width(), view.width() - 40);
  EXPECT_GT(preview.PageRect(1).height(), view.height());
}

class VisualizacaoQtTest : public ::testing::Test {
 protected:
  tav::test::DemoDatabase db;
  RecordingUi ui;

  // Inserts a row for company 1, type 1, year 2027 under the given number, with the document
  // written as RTF.
  void GravaDocumento(int numero, const Document& doc) {
    fb::Statement s(db.connection(),
                    "INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF)"
                    " VALUES (1, 1, '2027', :N, :T)");
    s.SetParam("N", numero);
    s.SetParam("T", WriteRtf(doc));
    s.Execute();
  }
};

TEST_F(VisualizacaoQtTest, PageButtonsCountThePagesOfTheStoredDocument) {
  GravaDocumento(501, Paginas(3));
  TFVisualizacao janela(ui, db.connection(), 1);
  janela.ABRIR_COMO = "VISUALIZAR";
  janela.TIPO_VIS = "1";
  janela.NUMERO_VIS = "501";
  janela.ANO_VIS = "2027";
  // Two words to highlight. Both appear in every page's paragraph.
  janela.MARCARTEXTO = "projeto lei";
  janela.show();
  EXPECT_EQ(janela.windowTitle(), "Visualização");
  ASSERT_EQ(janela.painel().SRVPreview1().PageCount(), 3);

  QLabel& contador = janela.painel().Label1();
  QTest::mouseClick(&Botao(janela, "BitLast"), Qt::LeftButton);
  EXPECT_EQ(contador.text(), "3 of 3");
  test::SaveShot(janela, "tfvisualizacao");
  QTest::mouseClick(&Botao(janela, "BitNext"), Qt::LeftButton);
  // Next on the last page stays at 3, and Prev on the first page stays at 1.
  EXPECT_EQ(contador.text(), "3 of 3");
  QTest::mouseClick(&Botao(janela, "BitPrev"), Qt::LeftButton);
  EXPECT_EQ(contador.text(), "2 of 3");
  QTest::mouseClick(&Botao(janela, "BitFirst"), Qt::LeftButton);
  EXPECT_EQ(contador.text(), "1 of 3");
  QTest::mouseClick(&Botao(janela, "BitPrev"), Qt::LeftButton);
  EXPECT_EQ(contador.text(), "1 of 3");

  // Both words, on every page, in the highlight style.
  int marcados = 0;
  // Counts body runs in the highlight style. Three pages times the two words "projeto" and "lei"
  // gives 6, and the header is not counted.
  for (const Block& b : janela.documento().body.blocks)
    for (const tav::Run& r : b.paragraph().runs)
      if (r.style == kEstiloDestaque) ++marcados;
  EXPECT_EQ(marcados, 6);
  // The document's style table holds the highlight style under its key.
  EXPECT_EQ(janela.documento().styles.text_styles.at(kEstiloDestaque), EstiloDestaque());

  QTest::mouseClick(&Botao(janela, "BitSair"), Qt::LeftButton);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VisualizacaoQtTest, MissingRecordShowsOneEmptyPage) {
  TFVisualizacao janela(ui, db.connection(), 1);
  janela.TIPO_VIS = "1";
  // No record 999 exists. The window falls back to one empty paragraph on one page and raises no
  // message.
  janela.NUMERO_VIS = "999";
  janela.ANO_VIS = "2027";
  janela.show();
  EXPECT_EQ(janela.painel().SRVPreview1().PageCount(), 1);
  ASSERT_EQ(janela.documento().body.blocks.size(), 1u);
  EXPECT_EQ(janela.documento().body.blocks[0].paragraph().PlainText(), "");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(PreviewImpressaoTest, BodyOnTheReportMargins) {
  Document doc = Paginas(2);
  doc.page.SetPaper(PaperSize::kA4);
  doc.page.orientation = Orientation::kLandscape;
  doc.page_color = Color{255, 250, 220};
  // Default PreviewMargins give 10 mm top and bottom and 25 mm left and right. Page colour,
  // orientation and body are kept, and the header is dropped.
  const Document p = DocumentoPreviewImpressao(doc, PreviewMargins{});
  EXPECT_EQ(p.page_color, doc.page_color);
  EXPECT_EQ(p.page.margin_top_mm, 10);
  EXPECT_EQ(p.page.margin_left_mm, 25);
  EXPECT_EQ(p.page.margin_right_mm, 25);
  EXPECT_EQ(p.page.margin_bottom_mm, 10);
  EXPECT_EQ(p.page.orientation, Orientation::kLandscape);
  EXPECT_TRUE(p.header.empty());
  EXPECT_EQ(p.body, doc.body);

  // The window shows those pages and returns once closed.
  bool visto = false;
  test::WhenModal([&](QWidget& janela) {
    auto* preview = janela.findChild<PagePreview*>("SRVPreview1");
    ASSERT_NE(preview, nullptr);
    visto = true;
    EXPECT_EQ(preview->PageCount(), 2);
    const render::PageLayout& layout = *preview->layout();
    EXPECT_NEAR(layout.body_rect().left(), render::MmToPx(25), 0.01);
    EXPECT_NEAR(layout.body_rect().top(), render::MmToPx(10), 0.01);
    EXPECT_NEAR(layout.page_size().width() - layout.body_rect().right(), render::MmToPx(25), 0.01);
    // The bottom margin is checked with a looser tolerance than the other three.
    EXPECT_NEAR(layout.page_size().height() - layout.body_rect().bottom(), render::MmToPx(10), 0.5);
    // Landscape A4 gives a page wider than it is tall.
    EXPECT_GT(layout.page_size().width(), layout.page_size().height());
    EXPECT_TRUE(layout.header_rect().isEmpty());
    test::SaveShot(janela, "preview_impressao");
    QTest::mouseClick(janela.findChild<QPushButton*>("BitSair"), Qt::LeftButton);
  });
  // Blocks until the window closes. The WhenModal action above runs and closes it.
  MostraPreviewImpressao(nullptr, doc, PreviewMargins{});
  EXPECT_TRUE(visto);
}

// The editor's "Visualizar" shows what "Imprimir" prints: the letterhead,
// the footer, the page set-up and the page numbers.
TEST(PreviewImpressaoTest, ThePagesAsPrintedKeepHeaderFooterAndNumbers) {
  Document doc = Paginas(2);
  doc.page.margin_top_mm = 40;
  // Header and footer each get a one-page body, so both areas are laid out.
  doc.header = Paginas(1).body;
  doc.footer = Paginas(1).body;
  render::PageNumbering numeracao;
  numeracao.numero_pagina = "2";
  bool visto = false;
  test::WhenModal([&](QWidget& janela) {
    auto* preview = janela.findChild<PagePreview*>("SRVPreview1");
    ASSERT_NE(preview, nullptr);
    visto = true;
    const render::PageLayout& layout = *preview->layout();
    // The page count equals a plain layout of the same document, so these pages keep the
    // document's own margins, unlike the report preview.
    EXPECT_EQ(preview->PageCount(), render::PageLayout(doc).page_count());
    EXPECT_FALSE(layout.header_rect().isEmpty());
    EXPECT_FALSE(layout.footer_rect().isEmpty());
    // The body starts at the document's own 40 mm top margin.
    EXPECT_NEAR(layout.body_rect().top(), render::MmToPx(40), 0.01);
    EXPECT_EQ(preview->numbering().numero_pagina, "2");
    QTest::mouseClick(janela.findChild<QPushButton*>("BitSair"), Qt::LeftButton);
  });
  MostraPaginasComoImpressas(nullptr, doc, numeracao);
  EXPECT_TRUE(visto);
}

TEST(PreviewImpressaoTest, TheReportMarginsDecideThePageCount) {
  // Lines enough to fill more pages with the document's own deep margins
  // than with the report's shallow ones.
  Document doc;
  doc.body.blocks.clear();
  for (int i = 0; i < 160; ++i) {
    Paragraph p;
    p.runs.push_back(Run::Text("Linha " + std::to_string(i)));
    doc.body.blocks.push_back(p);
  }
  doc.page.margin_top_mm = 60;
  doc.page.margin_bottom_mm = 60;
  // With 60 mm top and bottom margins, 160 lines need more pages than with the report's 10 mm
  // margins, which fit more lines per page.
  const int proprias = render::PageLayout(doc).page_count();
  const int relatorio = render::PageLayout(DocumentoPreviewImpressao(doc, PreviewMargins{})).page_count();
  EXPECT_LT(relatorio, proprias);
}

// Pages in a PDF as Qt writes it: one page object each.
int PaginasPdf(const QString& path) {
  // Returns -1 when the file cannot be opened.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const std::string bytes = f.readAll().toStdString();
  // Matches "/Type /Page" followed by any character except "s", which skips the "/Pages" tree
  // node, so each page object counts once.
  static const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

TEST(ImprimePaginasTest, RangeCopiesAndCollation) {
  tav::test::TempDir dir;
  const render::PageLayout layout(Paginas(3));
  struct Case {
    int from, to, copies;
    int pages;
  };
  // Cases trace as follows: all three pages once gives 3; pages 2–3 give 2; all pages twice gives
  // 6; a range of 3–9 covers only page 3, and two copies give 2.
  const Case cases[] = {{0, 0, 1, 3}, {2, 3, 1, 2}, {0, 0, 2, 6}, {3, 9, 2, 2}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const QString path = QString::fromStdString((dir.path() / ("p" + std::to_string(n++) + ".pdf")).string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PreparaImpressora(printer, layout.page_setup());
    // A from of 0 leaves the printer's default whole-document range.
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    printer.setCopyCount(c.copies);
    ASSERT_TRUE(ImprimePaginas(layout, printer, {}, kTituloImpressaoVisualizacao));
    EXPECT_EQ(printer.docName(), "ScaleRichView");
    // When the printer handles copies itself, the PDF holds one set of pages, for example 6 / 2 =
    // 3. Otherwise every copy is written out.
    const int esperado = printer.supportsMultipleCopies() ? c.pages / c.copies : c.pages;
    EXPECT_EQ(PaginasPdf(path), esperado);
  }
}

}  // namespace
}  // namespace tav::windows
