// The ribbon's page commands: the page colour, the paper, orientation and
// margins, the notes, and the template's header, footer and margins.
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "ui/editor/ribbon_internal.h"
#include "render/page_layout.h"
#include "render/story_converter.h"

namespace tav::qt {

namespace {

// The page colours offered under "Cor da Página": light tones that keep
// black text readable.
struct CorNomeada {
  // The colour's label; it is passed as the action's only text, so the menu shows it as written
  // here in every language.
  const char* nome;
  Color cor;
};
// Each entry's position in this array gives its action's object name: entry i becomes
// actCorPagina(i+1), so "Creme" is actCorPagina1. Reordering or inserting entries renames the
// actions.
const CorNomeada kCoresPagina[] = {
    {"Creme", {255, 242, 204}},       {"Amarelo Claro", {255, 255, 204}}, {"Verde Claro", {226, 239, 218}},
    {"Azul Claro", {222, 235, 247}},  {"Lilás Claro", {234, 225, 244}},   {"Rosa Claro", {252, 228, 236}},
    {"Pêssego", {251, 229, 214}},     {"Cinza Claro", {242, 242, 242}},
};

}  // namespace

ribbon::Grupo ComandosRibbon::Fundo() {
  // The button opens its menu; the colours are the menu's actions.
  std::vector<ribbon::Comando> cores;
  for (size_t i = 0; i < std::size(kCoresPagina); ++i) {
    const CorNomeada& c = kCoresPagina[i];
    // Each lambda captures its CorNomeada by value, so every action keeps its own colour after the
    // loop ends.
    cores.push_back({.nome = QStringLiteral("actCorPagina%1").arg(i + 1),
                     .texto = {c.nome},
                     .executa = [this, c] { j_.DefineCorPagina(c.cor); },
                     .icone = ribbon::Amostra(render::ToQColor(c.cor))});
  }
  cores.push_back({});
  // Passing nullopt clears the page colour instead of setting one.
  cores.push_back({.nome = "actCorPaginaSemCor", .texto = {"Sem Cor", "No Color", "Sin color"},
                   .executa = [this] { j_.DefineCorPagina(std::nullopt); }});
  cores.push_back({.nome = "actCorPaginaMais", .texto = {"Mais Cores...", "More Colors...", "Más colores..."},
                   .executa = [this] { MaisCoresPagina(); }});
  return {"grpBackground",
          {"Fundo", "Background", "Fondo"},
          {{.nome = "btnCorPagina", .texto = {"Cor da Página", "Page Color", "Color de página"}, .menu = std::move(cores)}}};
}

ribbon::Grupo ComandosRibbon::ConfigurarPagina() {
  // The combo is created only when the ribbon asks for the group's widget, and the pointer is kept
  // in cmbPapel.
  auto papel = [this](QWidget* grupo) -> QWidget* {
    cmbPapel = new QComboBox(grupo);
    cmbPapel->setObjectName(QStringLiteral("cmbPapel"));
    // Row i of the combo is kPapeis[i]; the activated handler below relies on this order.
    for (PaperSize p : ribbon::kPapeis) cmbPapel->addItem(QString::fromLatin1(PaperSizeName(p)));
    // QComboBox::activated fires on the user's choice only, not on setCurrentIndex. With the
    // window as context, the connection ends when the window goes.
    QObject::connect(cmbPapel, &QComboBox::activated, &j_, [this](int i) {
      ConfiguraPagina([i](PageSetup& p) { p.SetPaper(ribbon::kPapeis[i]); });
    });
    return cmbPapel;
  };
  return {"grpPageSetup",
          {"Configurar Página", "Page Setup", "Configurar página"},
          {
              {.nome = "cmbPapel", .widget = papel},
              {.nome = "actRetrato", .texto = {"Retrato", "Portrait", "Vertical"},
               .executa = [this] { ConfiguraPagina([](PageSetup& p) { p.orientation = Orientation::kPortrait; }); }},
              {.nome = "actPaisagem", .texto = {"Paisagem", "Landscape", "Horizontal"},
               .executa = [this] { ConfiguraPagina([](PageSetup& p) { p.orientation = Orientation::kLandscape; }); }},
              {.nome = "actMargens", .texto = {"Margens", "Margins", "Márgenes"}, .executa = [this] { DialogoMargens(); }},
          }};
}

ribbon::Grupo ComandosRibbon::NotasDeRodape() {
  return {"grpFootnotes",
          {"Notas de Rodapé", "Footnotes", "Notas al pie"},
          {
              {.nome = "actInserirNotaRodape",
               .texto = {"Inserir Nota de Rodapé", "Insert Footnote", "Insertar nota al pie"},
               .executa = [this] { DialogoNota(NoteKind::kFootnote, -1); }},
              {.nome = "actInserirNotaFim",
               .texto = {"Inserir Nota de Fim", "Insert Endnote", "Insertar nota al final"},
               .executa = [this] { DialogoNota(NoteKind::kEndnote, -1); }},
          }};
}

ribbon::Grupo ComandosRibbon::Cabecalho() {
  // The template's parts come from the window's logic, which enables them.
  auto do_modelo = [this](std::function<void()> AcoesJanela::*membro) {
    return [this, membro] {
      // The hook is checked at call time, so a hook set after the ribbon was built is still used.
      // An empty hook makes the command do nothing.
      if (!(j_.acoes_.*membro)) return;
      // Flushing first means the logic sees the editor's latest text in the document.
      j_.FlushDocument();
      (j_.acoes_.*membro)();
    };
  };
  return {"grpCabecalho",
          {"Cabeçalho e Rodapé"},
          {
              {.nome = "actInsertCabecalho", .texto = {"Inserir Cabeçalho/ Rodapé do Modelo"},
               .executa = do_modelo(&AcoesJanela::cabecalho_modelo), .desativado = true},
              {.nome = "actMargemModel", .texto = {"Inserir Margens do Modelo"},
               .executa = do_modelo(&AcoesJanela::margens_modelo), .desativado = true},
          }};
}

// Copies the page setup, applies the change to the copy and stores it only if it differs. Choosing
// Retrato on a page that is already portrait returns at the comparison, without re-rendering or
// marking the document modified.
void ComandosRibbon::ConfiguraPagina(const std::function<void(PageSetup&)>& change) {
  Document* doc = j_.documento();
  if (!doc) return;
  // The flush comes before the copy, so the editor's pending text reaches the document before the
  // new layout re-renders it.
  j_.FlushDocument();
  PageSetup p = doc->page;
  change(p);
  if (p == doc->page) return;
  doc->page = p;
  j_.DocumentChanged();
  // The change is the document's: the next save must store it, and the
  // logic puts the row into edit state and marks the tab.
  ed_.MarcaModificado();
}

void JanelaRibbon::DefineCorPagina(std::optional<Color> cor) {
  if (!doc_) return;
  FlushDocument();
  // Picking the same colour again, or "Sem Cor" when there is none, returns here and leaves the
  // modified flag untouched.
  if (doc_->page_color == cor) return;
  doc_->page_color = cor;
  // Shown again: the sheets, the thumbnails and the print all take it.
  DocumentChanged();
  editor_->MarcaModificado();
}

void ComandosRibbon::MaisCoresPagina() {
  Document* doc = j_.documento();
  if (!doc) return;
  std::optional<Color> escolhida;
  // When the window supplies escolhe_cor, it replaces the colour dialog. An empty result from it
  // is treated like a cancel.
  if (j_.escolhe_cor) {
    escolhida = j_.escolhe_cor(doc->page_color);
  } else {
    // The dialog starts on the current page colour, or on white when the page has none.
    const QColor inicial = doc->page_color ? render::ToQColor(*doc->page_color) : QColor(Qt::white);
    const QColor c = QColorDialog::getColor(inicial, &j_, QStringLiteral("Cor da Página"));
    // QColorDialog returns an invalid colour on cancel. Only red, green and blue are kept; alpha
    // is dropped.
    if (c.isValid()) {
      escolhida = Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
    }
  }
  // Cancelled: the page stays as it was.
  if (escolhida) j_.DefineCorPagina(escolhida);
}

// Shows the four margins in the window's unit, then converts them back to millimetres on OK.
void ComandosRibbon::DialogoMargens() {
  const Document* doc = j_.documento();
  if (!doc) return;
  const Unidade u = j_.unidade();
  QDialog dlg(&j_);
  dlg.setObjectName(QStringLiteral("DialogoMargens"));
  // The unit name is taken with its explicit length, so it does not need a terminating null.
  const QString nome = QString::fromLatin1(NomeUnidade(u).data(), static_cast<qsizetype>(NomeUnidade(u).size()));
  dlg.setWindowTitle(QStringLiteral("Margens (%1)").arg(nome));
  auto* form = new QFormLayout(&dlg);
  // Builds one spin box per margin. Its range is 0 to 200 mm expressed in the unit. The step is 1
  // for mm, pixels and points, and 0.1 for other units.
  auto spin = [&dlg, u](double mm) {
    auto* s = new QDoubleSpinBox(&dlg);
    s->setDecimals(CasasDecimais(u));
    s->setRange(0, DeMm(200, u));
    s->setSingleStep(u == Unidade::kMm || u == Unidade::kPixels || u == Unidade::kPontos ? 1 : 0.1);
    s->setValue(DeMm(mm, u));
    return s;
  };
  const PageSetup& p = doc->page;
  QDoubleSpinBox* esq = spin(p.margin_left_mm);
  QDoubleSpinBox* dir = spin(p.margin_right_mm);
  QDoubleSpinBox* sup = spin(p.margin_top_mm);
  QDoubleSpinBox* inf = spin(p.margin_bottom_mm);
  form->addRow(QStringLiteral("Esquerda:"), esq);
  form->addRow(QStringLiteral("Direita:"), dir);
  form->addRow(QStringLiteral("Superior:"), sup);
  form->addRow(QStringLiteral("Inferior:"), inf);
  ribbon::BotoesOkCancelar(dlg, form);
  // Cancel returns before ConfiguraPagina, so nothing is flushed or marked.
  if (dlg.exec() != QDialog::Accepted) return;
  // A value left as shown keeps its millimetres (no rounding drift).
  auto mm = [u](const QDoubleSpinBox* s, double antes) {
    const QString mostrado = QString::number(DeMm(antes, u), 'f', CasasDecimais(u));
    return QString::number(s->value(), 'f', CasasDecimais(u)) == mostrado ? antes : ParaMm(s->value(), u);
  };
  // If every margin is left as shown, q ends equal to the page, and ConfiguraPagina marks nothing.
  ConfiguraPagina([&](PageSetup& q) {
    q.margin_left_mm = mm(esq, q.margin_left_mm);
    q.margin_right_mm = mm(dir, q.margin_right_mm);
    q.margin_top_mm = mm(sup, q.margin_top_mm);
    q.margin_bottom_mm = mm(inf, q.margin_bottom_mm);
  });
}

void ComandosRibbon::DialogoNota(NoteKind tipo, int indice) {
  // A read-only editor returns before any dialog opens.
  if (!(ed_.item().textInteractionFlags() & Qt::TextEditable)) return;
  QDialog dlg(&j_);
  dlg.setObjectName(QStringLiteral("DialogoNota"));
  const bool rodape = tipo == NoteKind::kFootnote;
  if (indice < 0) {
    dlg.setWindowTitle(rodape ? QStringLiteral("Inserir Nota de Rodapé") : QStringLiteral("Inserir Nota de Fim"));
  } else {
    dlg.setWindowTitle(rodape ? QStringLiteral("Editar Nota de Rodapé") : QStringLiteral("Editar Nota de Fim"));
  }
  auto* form = new QFormLayout(&dlg);
  // The note's text with its formatting; what is pasted comes in as plain
  // text in the look of where it goes.
  auto* texto = new QTextEdit(&dlg);
  texto->setObjectName(QStringLiteral("edTextoNota"));
  // Pasted rich text comes in as plain text.
  texto->setAcceptRichText(false);
  // The dialog's document is filled by the editor, and that happens for -1 (a new note) too.
  ed_.PreencheNota(indice, *texto->document());
  texto->setMinimumSize(360, 120);
  form->addRow(QStringLiteral("Texto da nota:"), texto);
  ribbon::BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  if (indice < 0) {
    // Nothing typed: no note.
    if (!texto->toPlainText().trimmed().isEmpty()) ed_.InsereNota(tipo, *texto->document());
  } else {
    // An edited note is replaced even if its text was cleared.
    ed_.AlteraNota(indice, *texto->document());
  }
  ed_.Foca();
}

}  // namespace tav::qt
