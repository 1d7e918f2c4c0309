/*
 * Puts a PagePreview under a tool row and sends every control through the Visualizacao logic
 * `logica_`, which holds the zoom box's text and the page counter's text. Zoom input reaches
 * AplicaZoom from Enter, from leaving the box or from picking a list entry; AplicaZoom writes the
 * box's text into `logica_.cmb()` before the logic applies it. When the preview reports a new
 * percentage, the logic's ZoomMudou refreshes `cmb()` and the box shows it. The page buttons move
 * through the logic and then redraw Label1. Printing reads the preview's layout and numbering, so
 * it does nothing until SetDocument has run.
 */
#include "ui/windows/painel_preview.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/windows/impressao.h"

namespace tav::windows {
namespace {

// Runs the zoom on Enter (swallowing the key, so the dialog's buttons never
// see it) and when the focus moves to another control of the window.
class ZoomBoxFilter : public QObject {
 public:
  ZoomBoxFilter(QObject* parent, std::function<void()> apply) : QObject(parent), apply_(std::move(apply)) {}

  // Only Enter returns true, which stops the key. Every other event, including the focus-out that
  // also triggers the apply, goes on to the line edit.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        apply_();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // A message box or the drop-down taking the focus is no leaving.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) apply_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> apply_;
};

// The icon is set only when `text` is empty, so the text buttons get none. Turning off autoDefault
// keeps a focused button from becoming the dialog's default and taking Enter.
QPushButton* Botao(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon,
                   const QString& tip) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  if (text.isEmpty()) b->setIcon(parent->style()->standardIcon(icon));
  if (!tip.isEmpty()) b->setToolTip(tip);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Members are built in their declaration order, and `preview_` is declared before `logica_`, so
// the logic receives a preview that already exists. `cmb_` and `label1_` are built after the
// logic.
PainelPreview::PainelPreview(Ui& ui, QWidget* parent)
    : QWidget(parent), ui_(ui), preview_(new PagePreview(this)), logica_(ui, *preview_), cmb_(new QComboBox(this)),
      label1_(new QLabel(this)) {
  preview_->setObjectName("SRVPreview1");
  cmb_->setObjectName("cmb");
  label1_->setObjectName("Label1");

  cmb_->setEditable(true);
  // With NoInsert, whatever is typed is never added as a new list entry.
  cmb_->setInsertPolicy(QComboBox::NoInsert);
  // Typed numbers stay as typed: "5" must not become "50%".
  cmb_->setCompleter(nullptr);
  for (std::string_view item : kZoomItems) cmb_->addItem(QString::fromUtf8(item.data(), item.size()));
  cmb_->setMinimumContentsLength(10);
  // The filter is a child of the panel, so it is deleted with the panel.
  auto* filtro = new ZoomBoxFilter(this, [this] { AplicaZoom(); });
  cmb_->lineEdit()->installEventFilter(filtro);
  // `activated` fires each time the user picks an entry, even the one already shown, so choosing
  // the same fit mode again still applies it.
  connect(cmb_, &QComboBox::activated, this, [this](int) { AplicaZoom(); });

  auto* print = Botao(this, "BitPrint", "Imprimir", QStyle::SP_FileIcon, {});
  auto* first = Botao(this, "BitFirst", {}, QStyle::SP_MediaSkipBackward, "Primeira página");
  auto* prev = Botao(this, "BitPrev", {}, QStyle::SP_MediaSeekBackward, "Página anterior");
  auto* next = Botao(this, "BitNext", {}, QStyle::SP_MediaSeekForward, "Próxima página");
  auto* last = Botao(this, "BitLast", {}, QStyle::SP_MediaSkipForward, "Última página");
  auto* sair = Botao(this, "BitSair", "Fechar", QStyle::SP_DialogCloseButton, {});
  connect(print, &QPushButton::clicked, this, [this] { BitPrintClick(); });
  connect(first, &QPushButton::clicked, this, [this] {
    logica_.BitFirstClick();
    AtualizaContador();
  });
  connect(prev, &QPushButton::clicked, this, [this] {
    logica_.BitPrevClick();
    AtualizaContador();
  });
  connect(next, &QPushButton::clicked, this, [this] {
    logica_.BitNextClick();
    AtualizaContador();
  });
  connect(last, &QPushButton::clicked, this, [this] {
    logica_.BitLastClick();
    AtualizaContador();
  });
  connect(sair, &QPushButton::clicked, this, [this] {
    if (on_sair_) on_sair_();
  });

  // This also runs when a fit mode gives a new percentage after a resize, so the box always shows
  // the zoom in use.
  preview_->SetOnZoomChanged([this] {
    logica_.ZoomMudou();
    cmb_->setEditText(QString::fromStdString(logica_.cmb()));
  });

  auto* tools = new QHBoxLayout;
  tools->addWidget(print);
  tools->addSpacing(12);
  tools->addWidget(cmb_);
  tools->addSpacing(12);
  tools->addWidget(first);
  tools->addWidget(prev);
  tools->addWidget(label1_);
  tools->addWidget(next);
  tools->addWidget(last);
  tools->addStretch(1);
  tools->addWidget(sair);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addLayout(tools);
  box->addWidget(preview_, 1);
}

void PainelPreview::SetDocument(const Document& doc, const render::PageNumbering& numbering) {
  // The preview is laid out first, so the logic's Mostra works on the new pages.
  preview_->SetDocument(doc, numbering);
  logica_.Mostra();
}

void PainelPreview::AplicaZoom() {
  // The logic reads its own `cmb()` rather than the widget, so the text is copied in before the
  // zoom is applied.
  logica_.cmb() = cmb_->currentText().toStdString();
  logica_.AplicaZoom();
}

void PainelPreview::AtualizaContador() { label1_->setText(QString::fromStdString(logica_.Label1())); }

void PainelPreview::BitPrintClick() {
  const render::PageLayout* layout = preview_->layout();
  // Before any document is set there is no layout, and the click does nothing.
  if (!layout) return;
  QPrinter printer(QPrinter::HighResolution);
  PreparaImpressora(printer, layout->page_setup());
  QPrintDialog dialog(&printer, this);
  // This limits the dialog's page range to 1 through the number of laid-out pages, for example 1
  // to 3 for a three-page document.
  dialog.setMinMax(1, layout->page_count());
  if (dialog.exec() != QDialog::Accepted) return;
  // A printer that would not start is said, not passed over.
  if (!ImprimePaginas(*layout, printer, preview_->numbering(), titulo_impressao_))
    ui_.Error("Não foi possível imprimir o documento.");
}

}  // namespace tav::windows
