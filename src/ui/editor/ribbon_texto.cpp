// The ribbon's text commands: the clipboard, the font and its marks, the
// editing commands and what is inserted into the text.
#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QImage>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/localizar_barra.h"
#include "ui/editor/navegacao.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "ui/editor/ribbon_internal.h"
#include "render/units.h"

namespace tav::qt {

using ribbon::Comando;
using ribbon::Grupo;

// The commands call the view's own Colar, Recortar and Copiar rather than the text item's. Those
// methods scale the indents of pasted HTML and keep the notes of copies that hold note references.
// The lambdas capture the address of ed_, so they must not run after it is gone.
ribbon::Grupo ComandosRibbon::AreaDeTransferencia() {
  VistaPaginas* ed = &ed_;
  return {"grpClipboard",
          {"Área de Transferência", "Clipboard", "Portapapeles"},
          {
              {.nome = "actColar", .texto = {"Colar", "Paste", "Pegar"},
               .executa = [ed] { ed->Colar(); }},
              {.nome = "actRecortar", .texto = {"Recortar", "Cut", "Cortar"},
               .executa = [ed] { ed->Recortar(); }},
              {.nome = "actCopiar", .texto = {"Copiar", "Copy", "Copiar"},
               .executa = [ed] { ed->Copiar(); }},
          }};
}

ribbon::Grupo ComandosRibbon::Fonte() {
  VistaPaginas* ed = &ed_;
  // A mark switched on or off from the caret's format.
  auto marca = [this, ed](std::function<void(QTextCharFormat&, const QTextCharFormat&)> set) {
    // Each mark command starts from an empty format and sets only the one property it toggles,
    // reading its current state from the caret's format. AplicaFormato then merges that format, so
    // every other property of the text stays as it was.
    return [this, ed, set] {
      QTextCharFormat cf;
      set(cf, ed->cursor().charFormat());
      AplicaFormato(cf);
    };
  };
  return {"grpFont",
          {"Fonte", "Font", "Fuente"},
          {
              {.nome = "cmbFont", .widget = [this](QWidget* grupo) { return ComboFonte(grupo); }},
              {.nome = "cmbFontSize", .widget = [this](QWidget* grupo) { return ComboTamanho(grupo); }},
              {.nome = "actAumentaFonte", .texto = {"A+"},
               .executa = [this] { MudaTamanho(true); }},
              {.nome = "actDiminuiFonte", .texto = {"A−"},
               .executa = [this] { MudaTamanho(false); }},
              {.nome = "actNegrito", .texto = {"N"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 // Any weight of DemiBold or heavier counts as bold. A semibold run therefore
                 // turns Normal, and anything lighter turns Bold.
                 f.setFontWeight(now.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
               })},
              {.nome = "actItalico", .texto = {"I"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); })},
              {.nome = "actSublinhado", .texto = {"S"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 f.setFontUnderline(!now.fontUnderline());
               })},
              {.nome = "actTachado", .texto = {"abc"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 f.setFontStrikeOut(!now.fontStrikeOut());
               })},
              {.nome = "actMaiusculas", .texto = {"AA"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 // Only AllUppercase switches back to MixedCase. Any other capitalization, such as
                 // small caps, becomes AllUppercase.
                 f.setFontCapitalization(now.fontCapitalization() == QFont::AllUppercase ? QFont::MixedCase
                                                                                        : QFont::AllUppercase);
               })},
              {.nome = "actSobrescrito", .texto = {"x²"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 // Superscript and subscript share verticalAlignment, so switching one on replaces
                 // the other. For example, actSobrescrito on subscript text gives superscript, not
                 // normal text.
                 f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                            ? QTextCharFormat::AlignNormal
                                            : QTextCharFormat::AlignSuperScript);
               })},
              {.nome = "actSubscrito", .texto = {"x₂"},
               .executa = marca([](QTextCharFormat& f, const QTextCharFormat& now) {
                 f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript
                                            ? QTextCharFormat::AlignNormal
                                            : QTextCharFormat::AlignSubScript);
               })},
              {.nome = "actCorTexto", .texto = {"Cor"},
               .executa =
                   [this] {
                     // The dialog opens on the caret's text colour. An invalid colour means the
                     // dialog was cancelled, and then nothing changes.
                     const QColor c = QColorDialog::getColor(ed_.cursor().charFormat().foreground().color(), &j_,
                                                             QStringLiteral("Cor do Texto"));
                     if (!c.isValid()) return;
                     QTextCharFormat cf;
                     cf.setForeground(c);
                     AplicaFormato(cf);
                   }},
              {.nome = "actRealce", .texto = {"Realce"},
               .executa =
                   [this] {
                     // The highlight dialog always opens on yellow, whatever the current
                     // background is.
                     const QColor c = QColorDialog::getColor(Qt::yellow, &j_, QStringLiteral("Cor do Realce"));
                     if (!c.isValid()) return;
                     QTextCharFormat cf;
                     cf.setBackground(c);
                     AplicaFormato(cf);
                   }},
          }};
}

QWidget* ComandosRibbon::ComboFonte(QWidget* grupo) {
  // The combo is kept in cmbFont, which AtualizaCombos dereferences. The group must therefore be
  // built before the combos are synced.
  cmbFont = new QFontComboBox(grupo);
  cmbFont->setObjectName(QStringLiteral("cmbFont"));
  cmbFont->setMaximumWidth(170);
  QObject::connect(cmbFont, &QFontComboBox::currentFontChanged, &j_, [this](const QFont& f) {
    // AtualizaCombos sets the combo from the caret and raises atualizando_combos_ while it does.
    // Without this check, that sync would apply the font back onto the text.
    if (atualizando_combos_) return;
    QTextCharFormat cf;
    cf.setFontFamilies({f.family()});
    AplicaFormato(cf);
  });
  // A name that is not in the list only beeps; the combo shows the font
  // it had.
  cmbFont->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(cmbFont->lineEdit(), &QLineEdit::returnPressed, &j_, [this] {
    // MatchFixedString compares without case. A name in the list returns here and is applied
    // through currentFontChanged.
    if (cmbFont->findText(cmbFont->currentText(), Qt::MatchFixedString) >= 0) return;
    QApplication::beep();
    cmbFont->setEditText(cmbFont->currentFont().family());
  });
  return cmbFont;
}

QWidget* ComandosRibbon::ComboTamanho(QWidget* grupo) {
  cmbFontSize = new QComboBox(grupo);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  // Editable, so sizes outside ribbon::kTamanhos can be typed.
  cmbFontSize->setEditable(true);
  for (int s : ribbon::kTamanhos) cmbFontSize->addItem(QString::number(s));
  cmbFontSize->setMaximumWidth(60);
  QObject::connect(cmbFontSize, &QComboBox::textActivated, &j_, [this](const QString& t) {
    if (atualizando_combos_) return;
    bool ok = false;
    // A decimal comma is accepted, so "10,5" becomes 10.5. Text that is not a number, zero, or a
    // negative size beeps and changes nothing.
    const double size = QString(t).replace(QChar(u','), QChar(u'.')).toDouble(&ok);
    if (!ok || size <= 0) {
      QApplication::beep();
      return;
    }
    QTextCharFormat cf;
    cf.setFontPointSize(size);
    AplicaFormato(cf);
  });
  return cmbFontSize;
}

ribbon::Grupo ComandosRibbon::Edicao() {
  VistaPaginas* ed = &ed_;
  return {"grpEditing",
          {"Edição", "Editing", "Edición"},
          {
              {.nome = "actDesfazer", .texto = {"Desfazer", "Undo", "Deshacer"},
               .executa =
                   [ed] {
                     QTextCursor c = ed->cursor();
                     // Passing the cursor lets undo move it to the undone change. SetCursor then
                     // hands it back to the view, which notifies its listeners.
                     ed->corpo().undo(&c);
                     ed->SetCursor(c);
                   }},
              {.nome = "actRefazer", .texto = {"Refazer", "Redo", "Rehacer"},
               .executa =
                   [ed] {
                     QTextCursor c = ed->cursor();
                     ed->corpo().redo(&c);
                     ed->SetCursor(c);
                   }},
              {.nome = "actLocalizar", .texto = {"Localizar", "Find", "Buscar"}, .executa = [this] { Localizar(); }},
              {.nome = "actSubstituir", .texto = {"Substituir", "Replace", "Reemplazar"},
               .executa = [this] { j_.barraLocalizar().Abre(true); }},
              {.nome = "actSelecionarTudo", .texto = {"Selecionar Tudo", "Select All", "Seleccionar todo"},
               .executa =
                   [ed] {
                     QTextCursor c = ed->cursor();
                     // The selection covers the whole body, table cells included.
                     c.select(QTextCursor::Document);
                     ed->SetCursor(c);
                   }},
          }};
}

ribbon::Grupo ComandosRibbon::Inserir() {
  VistaPaginas* ed = &ed_;
  return {"grpInsert",
          {"Inserir", "Insert", "Insertar"},
          {
              {.nome = "actInserirImagem", .texto = {"Imagem"}, .executa = [this] { InserirImagem(); }},
              {.nome = "rvActionInsertHyperlink1", .texto = {"Hiperlink"},
               .executa = [this] { DialogoLink(); }},
              {.nome = "actRemoverHiperlink", .texto = {"Remover Hiperlink"}, .executa = [ed] { ed->RemoveLink(); }},
              {.nome = "actQuebraPagina", .texto = {"Quebra de Página"},
               .executa =
                   [ed] {
                     QTextCursor c = ed->cursor();
                     QTextBlockFormat f = c.blockFormat();
                     // The new block keeps the current paragraph's format plus the break policy.
                     // The text after the caret moves into it and starts on a new page.
                     f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                     c.insertBlock(f);
                     ed->SetCursor(c);
                   }},
          }};
}

void ComandosRibbon::AplicaFormato(const QTextCharFormat& format) {
  QTextCursor c = ed_.cursor();
  // Without a selection the format is applied in two ways: to the word around the caret, and to
  // the cursor itself, for what is typed next.
  if (!c.hasSelection()) {
    // Like word processors: the word at the caret, or what is typed next.
    QTextCursor w = c;
    w.select(QTextCursor::WordUnderCursor);
    // The caret must lie strictly inside the word. With "casa" at positions 10–14, a caret at 12
    // formats the word, but a caret at 10 or 14 formats only what is typed next.
    if (w.hasSelection() && w.selectionStart() < c.position() && c.position() < w.selectionEnd()) {
      w.mergeCharFormat(format);
    }
  }
  c.mergeCharFormat(format);
  ed_.SetCursor(c);
  // Focus goes back to the text, since pressing a ribbon button took it away.
  ed_.Foca();
}

void ComandosRibbon::MudaTamanho(bool maior) {
  // The next size of the list, or a point beyond its ends.
  auto proximo = [maior](double size) {
    // The 0.01 tolerance keeps a size such as 11.004 from stepping to 11 when the list holds 11
    // and 12; it goes to 12 instead. Past the list's largest size, each step adds one point.
    if (maior) {
      for (int s : ribbon::kTamanhos)
        if (s > size + 0.01) return static_cast<double>(s);
      return size + 1;
    }
    for (auto it = std::rbegin(ribbon::kTamanhos); it != std::rend(ribbon::kTamanhos); ++it)
      if (*it < size - 0.01) return static_cast<double>(*it);
    // Below the list's smallest size, each step takes off one point, but never below 1.
    return std::max(1.0, size - 1);
  };
  QTextDocument& doc = ed_.corpo();
  auto tamanho = [&doc](const QTextCharFormat& f) {
    // A format that sets no size reports 0, so the document's default size is used instead.
    return f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
  };
  QTextCursor c = ed_.cursor();
  // With no selection, or a selection of table cells, one new size computed from the caret's
  // format applies to everything.
  if (!c.hasSelection() || c.hasComplexSelection()) {
    QTextCharFormat cf;
    cf.setFontPointSize(proximo(tamanho(c.charFormat())));
    AplicaFormato(cf);
    return;
  }
  // Each run of the selection one step from its own size, as word processors do.
  struct Trecho {
    int de, ate;
    double tamanho;
  };
  std::vector<Trecho> trechos;
  const int ini = c.selectionStart(), fim = c.selectionEnd();
  // All runs are collected before any is changed, because merging formats merges and splits the
  // fragments being read. Each fragment is clipped to the selection: a fragment at 5–15 with a
  // selection of 8–20 gives the run 8–15.
  for (QTextBlock b = doc.findBlock(ini); b.isValid() && b.position() < fim; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int de = std::max(ini, f.position()), ate = std::min(fim, f.position() + f.length());
      if (de < ate) trechos.push_back({de, ate, proximo(tamanho(f.charFormat()))});
    }
  }
  QTextCursor passo(&doc);
  // The edit block belongs to the document, so the edits made through the r cursors undo as one
  // step.
  passo.beginEditBlock();
  for (const Trecho& t : trechos) {
    QTextCursor r(&doc);
    r.setPosition(t.de);
    r.setPosition(t.ate, QTextCursor::KeepAnchor);
    QTextCharFormat cf;
    cf.setFontPointSize(t.tamanho);
    r.mergeCharFormat(cf);
  }
  passo.endEditBlock();
  ed_.Foca();
}

// The bar opens in find mode; actSubstituir opens it with true.
void ComandosRibbon::Localizar() { j_.barraLocalizar().Abre(false); }

void ComandosRibbon::NaoEncontrado(const QString& what) {
  j_.barraLocalizar().Avisa(j_.barraLocalizar().NaoEncontrado(what));
}

// The dialog lives on the stack and runs modally, and its widgets belong to it.
void ComandosRibbon::DialogoLink() {
  QDialog dlg(&j_);
  dlg.setObjectName(QStringLiteral("DialogoHiperlink"));
  dlg.setWindowTitle(QStringLiteral("Hiperlink"));
  auto* form = new QFormLayout(&dlg);
  const QTextCursor c = ed_.cursor();
  QLineEdit* texto = nullptr;
  // The "text to show" field appears only when the caret is neither on a selection nor on a link.
  // A selection already supplies the text, and an existing link keeps its own.
  if (!c.hasSelection() && ed_.LinkNoCursor().isEmpty()) {
    texto = new QLineEdit(&dlg);
    texto->setObjectName(QStringLiteral("edTextoLink"));
    form->addRow(QStringLiteral("Texto a exibir:"), texto);
  }
  // The field is prefilled with the address of the link at the caret, or left empty when there is
  // none.
  auto* endereco = new QLineEdit(ed_.LinkNoCursor(), &dlg);
  endereco->setObjectName(QStringLiteral("edEnderecoLink"));
  endereco->setPlaceholderText(QStringLiteral("https://"));
  form->addRow(QStringLiteral("Endereço:"), endereco);
  ribbon::BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  // An empty address removes the link, both through AlteraLink and through InsereLink.
  const QString url = endereco->text().trimmed();
  // On a link without a selection the whole link takes the new address.
  if (!c.hasSelection() && !ed_.LinkNoCursor().isEmpty()) ed_.AlteraLink(url);
  else ed_.InsereLink(url, texto ? texto->text() : QString());
  ed_.Foca();
}

void ComandosRibbon::InserirImagem() {
  const QString file = QFileDialog::getOpenFileName(&j_, QStringLiteral("Inserir Imagem"), QString(),
                                                    QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
  // An empty file name means the dialog was cancelled.
  if (file.isEmpty()) return;
  QImage image(file);
  if (image.isNull()) {
    j_.Informa(QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(file));
    return;
  }
  // This counter is shared by every instance and never reset, so each image gets its own resource
  // name: "tavimg:1", then "tavimg:2". The image is stored in the body under that URL, and the
  // image format refers to it by name.
  static int serial = 0;
  const QString name = QStringLiteral("tavimg:%1").arg(++serial);
  ed_.corpo().addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  // Not wider than the text area.
  const double max = render::MmToPx(ed_.pagina().text_width_mm());
  // For an image 2000 px wide and 1000 px tall with a text width of 600 px, the width becomes 600
  // and the height 1000·600/2000 = 300. The max(1, …) keeps a zero-width image from dividing by
  // zero.
  const double w = std::min<double>(image.width(), max);
  f.setWidth(w);
  f.setHeight(image.height() * w / std::max(1, image.width()));
  QTextCursor c = ed_.cursor();
  c.insertImage(f);
  ed_.SetCursor(c);
}

void ComandosRibbon::AtualizaCombos() {
  // The flag stays set for the whole sync, so that the combos' change signals do not format the
  // text.
  atualizando_combos_ = true;
  const QTextCharFormat f = ed_.cursor().charFormat();
  const QStringList families = f.fontFamilies().toStringList();
  // A format with no font family or no explicit size leaves that combo showing what it had.
  if (!families.isEmpty()) cmbFont->setCurrentFont(QFont(families.front()));
  if (f.fontPointSize() > 0) cmbFontSize->setEditText(QString::number(f.fontPointSize()));
  if (const Document* doc = j_.documento()) {
    const int i = std::find(std::begin(ribbon::kPapeis), std::end(ribbon::kPapeis), doc->page.paper()) -
                  std::begin(ribbon::kPapeis);
    // When the paper is not in kPapeis, i equals the array's length. The count check keeps out any
    // index past the combo's items.
    if (i < cmbPapel->count()) cmbPapel->setCurrentIndex(i);
  }
  atualizando_combos_ = false;
}

}  // namespace tav::qt
