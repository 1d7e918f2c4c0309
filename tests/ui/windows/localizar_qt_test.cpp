/*
 * Drives the search window TFLocalizar and the type picker TFPDocumento against the demo database
 * the way a user would, by typing into named child widgets, pressing Enter, clicking header
 * sections and double-clicking grid cells. The fixture gives each test one database, a RecordingUi
 * that collects the message boxes the windows raise, and a search context; tests that need the
 * importa or mostra_modal callbacks set them on it before constructing the window. Windows run
 * with exec or Escolhe are driven through WhenModal, which must be registered before the blocking
 * call starts the event loop. Row colours are checked by reading pixels back from the grabbed grid
 * viewport.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "editor/bound_document.h"
#include "qt_app.h"
#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "windows/demo_database.h"
#include "windows/importa_editor.h"
#include "ui/windows/tf_localizar.h"
#include "ui/windows/tf_pdocumento.h"
#include "ui/windows/tf_visualizacao.h"

namespace tav::windows {
namespace {

using tav::test::RecordingUi;
using test::ToRgb;

// Joins the plain text of the body's paragraphs, each followed by a newline, and skips other
// blocks, so tests can look for a phrase with find anywhere in the body.
std::string Corpo(const Document& doc) {
  std::string out;
  for (const Block& b : doc.body.blocks)
    if (b.is_paragraph()) out += b.paragraph().PlainText() + "\n";
  return out;
}

class LocalizarQtTest : public ::testing::Test {
 protected:
  tav::test::DemoDatabase db;
  RecordingUi ui;
  // Shared by every test. Tests set importa or mostra_modal on it before the TFLocalizar that
  // takes it is constructed.
  LocalizarContexto contexto{1, "1", 1, nullptr, nullptr};

  template <typename T>
  static T& Filho(QWidget& w, const char* name) {
    // Finds a child by object name and throws when none exists, so a renamed widget fails the test
    // with its name in the message instead of being used through a null pointer.
    T* c = w.findChild<T*>(name);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
  }
  static QTableWidget& Grade(QWidget& w) { return Filho<QTableWidget>(w, "DBGrid1"); }
  static QString Celula(QWidget& w, int row, int col) {
    QTableWidgetItem* item = Grade(w).item(row, col);
    // A cell with no item reads as an empty string, so comparisons fail instead of crashing.
    return item ? item->text() : QString();
  }
  // Types into the boxes and presses Enter in the words box.
  static void Pesquisa(QWidget& w, const QString& tipo, const QString& ano, const QString& palavras) {
    auto& tipos = Filho<QComboBox>(w, "RzComboBox1");
    // If the type is not in the list, findText gives -1 and the box ends up with no current item.
    tipos.setCurrentIndex(tipos.findText(tipo));
    Filho<QLineEdit>(w, "mk1").setText(ano);
    auto& msk = Filho<QLineEdit>(w, "msk");
    msk.setText(palavras);  // typed keys are ASCII only in QTest
    QTest::keyClick(&msk, Qt::Key_Return);
  }
  // A double-click as the system delivers it: press and release, then the
  // second press as a double-click.
  static void DoubleClick(QTableWidget& grade, const QPoint& at) {
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, at);
  }
  static std::vector<int> Numeros(QWidget& w) {
    std::vector<int> out;
    // Column 1 holds the document number. Text that is not a number becomes 0.
    for (int r = 0; r < Grade(w).rowCount(); ++r) out.push_back(Celula(w, r, 1).toInt());
    return out;
  }
};

TEST_F(LocalizarQtTest, WordsTypedInTheBoxFillTheGrid) {
  TFLocalizar janela(ui, db.connection(), contexto);
  janela.show();
  EXPECT_EQ(janela.windowTitle(), "Localizar Documento...");
  auto& tipos = Filho<QComboBox>(janela, "RzComboBox1");
  EXPECT_EQ(tipos.itemText(0), "TODOS...");
  EXPECT_EQ(tipos.currentData().toString(), "1");  // the session's type
  QHeaderView& titulos = *Grade(janela).horizontalHeader();
  EXPECT_EQ(Grade(janela).horizontalHeaderItem(4)->text(), "Ementa / 1° Paragrafo");
  EXPECT_EQ(Grade(janela).horizontalHeaderItem(3)->text(), " Tipo Documento");
  (void)titulos;

  // Two terms, accented, in any letter case and order.
  Pesquisa(janela, "TODOS...", "", "CONSCIENTIZAÇÃO; água");
  // The semicolon separates the terms. Matching ignores case and keeps accents, and only one
  // record, number 13 of 2026, contains both.
  ASSERT_EQ(Grade(janela).rowCount(), 1);
  EXPECT_EQ(Celula(janela, 0, 0), "2026");
  EXPECT_EQ(Celula(janela, 0, 1), "13");
  // Only the year of the date is fixed. Day and month are checked by shape alone.
  EXPECT_TRUE(Celula(janela, 0, 2).contains(QRegularExpression("^\\d\\d/\\d\\d/2026$")));
  EXPECT_EQ(Celula(janela, 0, 3), "LEI ORDINÁRIA");
  EXPECT_TRUE(Celula(janela, 0, 4).contains("Conscientização"));
  // The status bar shows the row count with a leading space.
  EXPECT_EQ(Filho<QLabel>(janela, "RzStatusBar1").text(), " 1 Registros");
  EXPECT_TRUE(janela.isVisible());  // Enter did not press a button

  // Each term must match on its own. "água" alone finds rows elsewhere, but no record has both, so
  // the grid empties and the label changes to the no-records text.
  Pesquisa(janela, "TODOS...", "", "água; logradouro");
  EXPECT_EQ(Grade(janela).rowCount(), 0);
  EXPECT_EQ(Filho<QLabel>(janela, "RzStatusBar1").text(), " Nenhum Registros");

  // No filter at all: the message, nothing searched.
  Pesquisa(janela, "TODOS...", "2026", "");
  // A year alone counts as a filter and fills the grid. That row count is the baseline for the
  // next search.
  const int antes = Grade(janela).rowCount();
  ASSERT_GT(antes, 3);
  // A year of only a space and no words counts as no filter. The message appears once and the grid
  // keeps the earlier rows.
  Pesquisa(janela, "TODOS...", " ", "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Use pelo menos um filtro para efetuar a pesquisa!");
  EXPECT_EQ(Grade(janela).rowCount(), antes);
  test::SaveShot(janela, "tflocalizar");
}

TEST_F(LocalizarQtTest, ThreeClicksOnATitleOrderUpDownUp) {
  TFLocalizar janela(ui, db.connection(), contexto);
  janela.show();
  Pesquisa(janela, "TODOS...", "2026", "");
  ASSERT_GT(Grade(janela).rowCount(), 3);
  QHeaderView& titulos = *Grade(janela).horizontalHeader();
  // A point 5 px inside header section 1, the number column, halfway down, in the header
  // viewport's coordinates.
  const QPoint numero(titulos.sectionViewportPosition(1) + 5, titulos.height() / 2);
  const auto crescente = [](const std::vector<int>& v) { return std::is_sorted(v.begin(), v.end()); };
  const auto decrescente = [](const std::vector<int>& v) { return std::is_sorted(v.rbegin(), v.rend()); };

  // The current row starts away from row 0, so the check after the first click shows that sorting
  // moves it back to row 0.
  Grade(janela).setCurrentCell(2, 0);
  QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, numero);
  EXPECT_TRUE(crescente(Numeros(janela)));
  EXPECT_EQ(Grade(janela).currentRow(), 0);
  QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, numero);
  // The check for not ascending rules out a list of equal numbers, which would pass both sorted
  // checks.
  EXPECT_TRUE(decrescente(Numeros(janela)));
  EXPECT_FALSE(crescente(Numeros(janela)));
  QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, numero);
  EXPECT_TRUE(crescente(Numeros(janela)));
  // The grid shows the rows in the logic's order.
  for (int r = 0; r < Grade(janela).rowCount(); ++r)
    EXPECT_EQ(Numeros(janela)[r], janela.logica().linhas()[r].numero);
}

TEST_F(LocalizarQtTest, RowsAreGreenAndTheCurrentOneTeal) {
  TFLocalizar janela(ui, db.connection(), contexto);
  janela.show();
  Pesquisa(janela, "TODOS...", "2026", "");
  QTableWidget& grade = Grade(janela);
  ASSERT_GT(grade.rowCount(), 3);
  grade.setCurrentCell(1, 0);
  const auto cor = [&](int row) {
    const QRect cell = grade.visualRect(grade.model()->index(row, 0));
    // Grabs the viewport and reads column 0 just inside its right edge at the row's vertical
    // centre, so the colour is what the grid actually painted.
    return ToRgb(test::PixelAt(*grade.viewport(), QPoint(cell.right() - 3, cell.center().y())));
  };
  // Rows 0 and 2 hold records 1 and 3 and take the odd colour, and row 3 takes the even one. Row 1
  // is current, and its teal replaces its parity colour.
  EXPECT_EQ(cor(0), (Rgb{215, 232, 227}));  // record 1: odd
  EXPECT_EQ(cor(1), (Rgb{146, 201, 201}));  // the current row
  EXPECT_EQ(cor(2), (Rgb{215, 232, 227}));
  EXPECT_EQ(cor(3), (Rgb{245, 250, 248}));  // record 4: even
}

TEST_F(LocalizarQtTest, DoubleClickImportsTheRowAndCloses) {
  data::Dataset modelo;
  modelo.SetConnection(&db.connection());
  data::Dataset documento;
  documento.SetConnection(&db.connection());
  // Record 7 of type 2 is the document being edited, which the import writes into.
  documento.SetCommandText("SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 2 AND NUMERO_RTF = 7");
  documento.Open();
  ASSERT_EQ(documento.RecordCount(), 1);
  tav::test::RecordingEditorWindow window;
  BoundDocument editor(window);
  editor.Bind(&documento, "TEXTO_RTF");
  documento.Edit();
  // Precondition: the text that will be imported is not in the target yet, so the later find
  // proves the import.
  ASSERT_EQ(Corpo(editor.document()).find("Conscientização"), std::string::npos);

  std::vector<int> importados;
  // Records each imported number, then imports through ImportaNoEditor into the bound editor.
  contexto.importa = [&](const DocumentoEncontrado& d) {
    importados.push_back(d.numero);
    ImportaNoEditor(modelo, editor, 1, d);
  };
  TFLocalizar janela(ui, db.connection(), contexto);
  // Registered before exec so that the polling runs inside the dialog's own event loop.
  test::WhenModal([&](QWidget& w) {
    Pesquisa(w, "TODOS...", "", "semana; água");
    QTableWidget& grade = Grade(w);
    // "semana; água" matches only record 13, so row 0 is the one to import.
    ASSERT_EQ(grade.rowCount(), 1);
    const QRect cell = grade.visualRect(grade.model()->index(0, 4));
    // Double-clicks the centre of column 4, the Ementa cell.
    DoubleClick(grade, cell.center());
    if (w.isVisible()) static_cast<QDialog&>(w).reject();  // keeps the test from hanging
  });
  // The result is Rejected whether the double-click closed the window or the fallback reject did.
  EXPECT_EQ(janela.exec(), QDialog::Rejected);
  EXPECT_EQ(importados, std::vector<int>{13});
  EXPECT_NE(Corpo(editor.document()).find("Semana Municipal de Conscientização"), std::string::npos);
  // The import changed the editor but posted nothing, so the dataset is still in edit state.
  EXPECT_EQ(documento.State(), data::DatasetState::kEdit);  // unsaved
}

TEST_F(LocalizarQtTest, VerDocumPreviewsTheCurrentRow) {
  int vistas = 0;
  // Used in place of running the preview modally. It checks the fields TFLocalizar filled from the
  // current row, shows the window, checks the document loaded and paginated, and closes it. Its
  // return value is what TFLocalizar receives.
  contexto.mostra_modal = [&](QDialog& d) {
    auto& v = dynamic_cast<TFVisualizacao&>(d);
    EXPECT_EQ(v.ABRIR_COMO, "VISUALIZAR");
    EXPECT_EQ(v.TIPO_VIS, "1");
    EXPECT_EQ(v.NUMERO_VIS, "13");
    EXPECT_EQ(v.ANO_VIS, "2026");
    v.show();
    EXPECT_NE(Corpo(v.documento()).find("Conscientização"), std::string::npos);
    EXPECT_GE(v.painel().SRVPreview1().PageCount(), 1);
    v.close();
    ++vistas;
    return 0;
  };
  TFLocalizar janela(ui, db.connection(), contexto);
  janela.show();
  QPushButton& ver = Filho<QPushButton>(janela, "BitAbrirDoc");
  EXPECT_EQ(ver.text(), "&Ver Docum.");
  // With no search made, the button raises this message and no preview opens.
  QTest::mouseClick(&ver, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "É Necessário Efetuar Uma Pesquisa Antes Visualizar o Arquivo!");
  Pesquisa(janela, "TODOS...", "", "água");
  // After a search the click opens exactly one preview and adds no message.
  QTest::mouseClick(&ver, Qt::LeftButton);
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(LocalizarQtTest, PickerReturnsTheDoubleClickedType) {
  test::WhenModal([&](QWidget& w) {
    EXPECT_EQ(w.windowTitle(), "Selecionar Documento ...");
    QTableWidget& grade = Grade(w);
    // The picker lists the five document types.
    ASSERT_EQ(grade.rowCount(), 5);
    EXPECT_EQ(grade.horizontalHeaderItem(0)->text(), "Código");
    EXPECT_EQ(grade.horizontalHeaderItem(1)->text(), "Título");
    EXPECT_EQ(grade.horizontalHeaderItem(2)->text(), "Sigla");
    EXPECT_EQ(grade.item(2, 1)->text(), "PORTARIA");
    // The current row in the picker's darker teal.
    const QRect atual = grade.visualRect(grade.model()->index(0, 0));
    // The picker's current row is a darker teal than the search grid's current row.
    EXPECT_EQ(ToRgb(test::PixelAt(*grade.viewport(), QPoint(atual.right() - 3, atual.center().y()))),
              (Rgb{83, 166, 167}));
    test::SaveShot(w, "tfpdocumento");
    const QRect cell = grade.visualRect(grade.model()->index(2, 1));
    // Double-clicking row 2, PORTARIA, makes Escolhe return 3.
    DoubleClick(grade, cell.center());
    if (w.isVisible()) static_cast<QDialog&>(w).reject();
  });
  EXPECT_EQ(TFPDocumento::Escolhe(ui, db.connection()), std::optional<int>(3));

  // Cancel closes the picker, and Escolhe returns no value.
  test::WhenModal([&](QWidget& w) { QTest::mouseClick(&Filho<QPushButton>(w, "BitCancela"), Qt::LeftButton); });
  EXPECT_EQ(TFPDocumento::Escolhe(ui, db.connection()), std::nullopt);
  // Neither choosing nor cancelling raises a message.
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace tav::windows
