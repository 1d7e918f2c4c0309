// The ribbon's paragraph commands: alignment, indents, line spacing and
// lists, on every paragraph the selection touches.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <QComboBox>
#include <QInputDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "render/list_labels.h"
#include "render/story_converter.h"
#include "render/units.h"

namespace tav::qt {

ribbon::Grupo ComandosRibbon::Paragrafo() {
  auto alinha = [this](Qt::Alignment a) {
    // Each alignment goes through AplicaBloco, so it lands on every paragraph the selection
    // touches.
    return [this, a] { AplicaBloco([a](QTextBlockFormat& f) { f.setAlignment(a); }); };
  };
  return {"grpParagraph",
          {"Parágrafo", "Paragraph", "Párrafo"},
          {
              {.nome = "actEsquerda", .texto = {"Esquerda"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_L),
               .executa = alinha(Qt::AlignLeft)},
              {.nome = "actCentro", .texto = {"Centro"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_E),
               .executa = alinha(Qt::AlignHCenter)},
              {.nome = "actDireita", .texto = {"Direita"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_R),
               .executa = alinha(Qt::AlignRight)},
              {.nome = "actJustificado", .texto = {"Justificado"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_J),
               .executa = alinha(Qt::AlignJustify)},
              {.nome = "actAumentaRecuo", .texto = {"Recuo +"},
               .executa =
                   [this] {
                     // Indents are in the body's device pixels.
                     const double recuo = render::TwipsToPx(720) * ed_.EscalaCorpo();
                     AplicaBloco([recuo](QTextBlockFormat& f) { f.setLeftMargin(f.leftMargin() + recuo); });
                   }},
              {.nome = "actDiminuiRecuo", .texto = {"Recuo −"},
               .executa =
                   [this] {
                     const double recuo = render::TwipsToPx(720) * ed_.EscalaCorpo();
                     AplicaBloco(
                         [recuo](QTextBlockFormat& f) { f.setLeftMargin(std::max(0.0, f.leftMargin() - recuo)); });
                   }},
              {.nome = "actEspaco15", .texto = {"Espaço 1,5"},
               .executa =
                   [this] {
                     AplicaBloco([](QTextBlockFormat& f) {
                       // A toggle: proportional 150 goes back to single spacing, and any other
                       // spacing becomes 1.5.
                       if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 150)
                         f.setLineHeight(100, QTextBlockFormat::SingleHeight);
                       else
                         f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                     });
                   }},
              // The spacings word processors offer, as a menu.
              {.nome = "btnEspacamento",
               .texto = {"Espaçamento", "Line Spacing", "Interlineado"},
               .menu =
                   {
                       {.nome = "actEspaco100", .texto = {"1,0"}, .executa = [this] { Espacamento(100); }},
                       {.nome = "actEspaco115", .texto = {"1,15"}, .executa = [this] { Espacamento(115); }},
                       {.nome = "actEspaco150", .texto = {"1,5"}, .executa = [this] { Espacamento(150); }},
                       {.nome = "actEspaco200", .texto = {"2,0"}, .executa = [this] { Espacamento(200); }},
                       {},
                       {.nome = "actEspacoExato", .texto = {"Exato...", "Exactly...", "Exacto..."},
                        .executa = [this] { EspacamentoExato(); }},
                   }},
          }};
}

ribbon::Grupo ComandosRibbon::Estilos() {
  return {"grpEstilos",
          {"Estilos", "Styles", "Estilos"},
          {{.nome = "cmbEstilo", .widget = [this](QWidget* grupo) { return ComboEstilo(grupo); }}}};
}

void ComandosRibbon::Espacamento(int percentual) {
  AplicaBloco([percentual](QTextBlockFormat& f) {
    // 100 becomes SingleHeight rather than proportional 100. This matches what the 1,5 toggle
    // restores, and MesmoFormato compares height types, so the two forms would not match a style
    // otherwise.
    if (percentual == 100) f.setLineHeight(100, QTextBlockFormat::SingleHeight);
    else f.setLineHeight(percentual, QTextBlockFormat::ProportionalHeight);
  });
}

void ComandosRibbon::EspacamentoExato() {
  const QTextBlockFormat atual = ed_.cursor().blockFormat();
  // Points on screen; the layout speaks pixels of 96 dpi.
  constexpr double kPxPorPonto = render::kLayoutDpi / 72.0;
  const double proposto =
      atual.lineHeightType() == QTextBlockFormat::FixedHeight && atual.lineHeight() > 0 ? atual.lineHeight() / kPxPorPonto : 12;
  bool ok = false;
  // The dialog allows 1 to 400 pt with one decimal. If kLayoutDpi is 96, 12 pt becomes 12 × 96 /
  // 72 = 16 px.
  const double pontos = QInputDialog::getDouble(&j_, QStringLiteral("Espaçamento Exato"), QStringLiteral("Altura da linha (pt):"),
                                                proposto, 1, 400, 1, &ok);
  if (!ok) return;
  AplicaBloco([px = pontos * kPxPorPonto](QTextBlockFormat& f) { f.setLineHeight(px, QTextBlockFormat::FixedHeight); });
}

namespace {

// Whether the paragraph looks as the style makes it (what a style sets).
bool MesmoFormato(const QTextBlockFormat& a, const QTextBlockFormat& b) {
  // Compares lengths with a 0.5 px tolerance, so converter rounding does not break a match.
  auto igual = [](double x, double y) { return std::abs(x - y) < 0.5; };
  const auto alinhamento = [](const QTextBlockFormat& f) {
    // Vertical and absolute flags are ignored. No horizontal flag, or AlignLeading, counts as
    // AlignLeft, so a default paragraph matches a left-aligned style.
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    return h == 0 || h == Qt::AlignLeading ? Qt::Alignment(Qt::AlignLeft) : h;
  };
  const auto altura = [](const QTextBlockFormat& f) {
    // With single height the stored lineHeight value is meaningless, so it is compared as 0.
    return f.lineHeightType() == QTextBlockFormat::SingleHeight ? 0.0 : f.lineHeight();
  };
  return alinhamento(a) == alinhamento(b) && igual(a.leftMargin(), b.leftMargin()) &&
         igual(a.rightMargin(), b.rightMargin()) && igual(a.textIndent(), b.textIndent()) &&
         igual(a.topMargin(), b.topMargin()) && igual(a.bottomMargin(), b.bottomMargin()) &&
         a.lineHeightType() == b.lineHeightType() && igual(altura(a), altura(b));
}

}  // namespace

QWidget* ComandosRibbon::ComboEstilo(QWidget* grupo) {
  cmbEstilo = new QComboBox(grupo);
  cmbEstilo->setObjectName(QStringLiteral("cmbEstilo"));
  cmbEstilo->setMinimumContentsLength(12);
  cmbEstilo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  QObject::connect(cmbEstilo, &QComboBox::activated, &j_, [this](int i) {
    // The flag is set while AtualizaEstilos refills or selects in the combo, so a choice is never
    // applied during a refresh.
    if (!atualizando_combos_) AplicaEstilo(i);
  });
  return cmbEstilo;
}

namespace {

// A paragraph style's name as the list shows it: the built-in styles' in
// the window's language (documents keep the names they hold), the others
// as they are.
QString NomeDoEstilo(const StyleSheet& estilos, size_t indice, const QString& idioma) {
  // Translations for the first three positions of the sheet only.
  static const ribbon::Texto kEmbutidos[] = {
      {"Normal", "Normal", "Normal"}, {"Centralizado", "Centered", "Centrado"}, {"À direita", "Right", "Derecha"}};
  // A default StyleSheet gives the built-in names at each position.
  static const StyleSheet padrao;
  const std::string& nome = estilos.para_styles[indice].name;
  // A style is translated only if it sits at index 0 to 2 and carries the default's name at that
  // index. A document's style 0 named like the default shows in the window's language; a renamed
  // one shows its own name.
  if (indice < std::size(kEmbutidos) && indice < padrao.para_styles.size() && nome == padrao.para_styles[indice].name)
    return kEmbutidos[indice].Em(idioma);
  return QString::fromStdString(nome);
}

}  // namespace

// Rebuilds the cached styles when needed, then selects the first one whose format matches the
// caret's paragraph. No match leaves the combo with no current item.
void ComandosRibbon::AtualizaEstilos() {
  if (!cmbEstilo) return;
  const Document* doc = j_.documento();
  const size_t n = doc ? doc->styles.para_styles.size() : 0;
  // The previous flag is restored at the end, so a call made during another refresh does not clear
  // it early.
  const bool antes = atualizando_combos_;
  atualizando_combos_ = true;
  // The cache is keyed by document pointer, style count and language. Otherwise the previous names
  // and formats are reused as they are.
  if (doc != estilos_de_ || n != estilos_contados_ || j_.idioma() != estilos_idioma_) {
    // The named styles, each name once, in the sheet's order; their formats
    // come from the converter that shows the document.
    estilos_de_ = doc;
    estilos_contados_ = n;
    estilos_idioma_ = j_.idioma();
    estilos_.clear();
    cmbEstilo->clear();
    for (size_t i = 0; i < n; ++i) {
      const QString nome = NomeDoEstilo(doc->styles, i, j_.idioma());
      // Empty and repeated names are skipped. So combo row i maps to estilos_[i], not to sheet
      // index i.
      if (nome.isEmpty() || cmbEstilo->findText(nome) >= 0) continue;
      Story amostra;
      // A one-paragraph sample "x" in style i goes through the same converter at the body's scale.
      // Its block format is then in the same units as the editor's paragraphs.
      amostra.blocks.emplace_back(Paragraph{static_cast<int>(i), {Run::Text("x")}});
      QTextDocument medida;
      render::FillTextDocument(medida, doc->styles, amostra, ed_.EscalaCorpo());
      estilos_.push_back({static_cast<int>(i), medida.firstBlock().blockFormat()});
      cmbEstilo->addItem(nome);
    }
  }
  const QTextBlockFormat atual = ed_.cursor().blockFormat();
  int escolhido = -1;
  // The first matching style wins when two styles look alike.
  for (size_t i = 0; i < estilos_.size() && escolhido < 0; ++i)
    if (MesmoFormato(estilos_[i].formato, atual)) escolhido = static_cast<int>(i);
  cmbEstilo->setCurrentIndex(escolhido);
  atualizando_combos_ = antes;
}

void ComandosRibbon::AplicaEstilo(int indice) {
  // indice is a combo row, checked against the cache, not a sheet index.
  if (indice < 0 || indice >= static_cast<int>(estilos_.size())) return;
  const QTextBlockFormat estilo = estilos_[static_cast<size_t>(indice)].formato;
  // The style's format replaces the paragraph's own; a page break the
  // paragraph had stays.
  AplicaBloco([&estilo](QTextBlockFormat& f) {
    // An explicit page break survives; any other policy is taken from the style.
    const auto quebra = f.pageBreakPolicy();
    f = estilo;
    if (quebra != QTextFormat::PageBreak_Auto) f.setPageBreakPolicy(quebra);
  });
  // Refreshes the combo so it shows the style just applied.
  AtualizaEstilos();
}

ribbon::Grupo ComandosRibbon::Lista() {
  return {"grpList",
          {"Lista", "List", "Lista"},
          {
              {.nome = "actMarcadores", .texto = {"Marcadores"}, .executa = [this] { FazLista(false); },
               .marcavel = true},
              {.nome = "actNumeracao", .texto = {"Numeração"}, .executa = [this] { FazLista(true); },
               .marcavel = true},
          }};
}

// Walks from the selection start's paragraph to the selection end's paragraph. Selecting from
// mid-paragraph 2 to mid-paragraph 4 changes 2, 3 and 4; a bare caret changes only its own.
void ComandosRibbon::AplicaBloco(const std::function<void(QTextBlockFormat&)>& change) {
  QTextCursor c = ed_.cursor();
  // A separate cursor does the edits, so the caret and selection in c are left for restoring.
  QTextCursor walk(&ed_.corpo());
  const int start = c.selectionStart();
  const int end = c.selectionEnd();
  walk.setPosition(start);
  // One edit block makes the whole change a single undo step.
  walk.beginEditBlock();
  QTextBlock b = walk.block();
  // An end that falls at the start of a paragraph still includes that paragraph.
  const QTextBlock last = ed_.corpo().findBlock(end);
  while (b.isValid()) {
    QTextCursor bc(b);
    QTextBlockFormat f = b.blockFormat();
    change(f);
    bc.setBlockFormat(f);
    if (b == last) break;
    b = b.next();
  }
  walk.endEditBlock();
  // Puts the original caret and selection back after the edits.
  ed_.SetCursor(c);
  ed_.Foca();
}

void ComandosRibbon::FazLista(bool numerada) {
  // A toggle, as in word processors: the paragraphs become a list, or stop
  // being one when they already are one of that kind.
  QTextCursor c = ed_.cursor();
  // ToggleList edits through the copy. The editor's own cursor is then set again after the
  // document changed.
  render::ToggleList(c, numerada);
  ed_.SetCursor(ed_.cursor());
  AtualizaMarcas();
  ed_.Foca();
}

}  // namespace tav::qt
