/*
 * Shows the program's messages and progress through Qt Widgets. ShowMessage turns a MessageRequest
 * into a modal QMessageBox with Portuguese or caller-given button captions, and maps the pressed
 * button back to a MsgAnswer. While the owner is a JanelaRibbon closing on its own, it writes the
 * message to stderr and answers it without a box. Carregando and Dicionario each create one
 * JanelaProgresso the first time they are called and keep it until the QtUi is destroyed.
 * SetProgress and SetDictionaryProgress place and refresh those windows, and ProcessPendingEvents
 * lets them repaint during long work.
 */
#include "ui/editor/qt_ui.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/editor/janela_ribbon.h"

namespace tav::qt {

QString TextoDaCaixa(const std::string& text) {
  QString s = QString::fromStdString(text);
  // Pairs are replaced before lone "\r", so "a\r\nb" gives one break; the other order would give
  // "a\n\nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(u'\r'), QChar(u'\n'));
  return s;
}

// Created with no parent, so it is its own top-level window: frameless, above other windows, and a
// tool window.
JanelaProgresso::JanelaProgresso(const QString& object_name, const QString& title, QSize size, double opacity)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(object_name);
  setFixedSize(size);
  setWindowOpacity(opacity);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  titulo_ = new QLabel(title, this);
  titulo_->setObjectName(QStringLiteral("lblTitulo"));
  QFont f = titulo_->font();
  f.setBold(true);
  titulo_->setFont(f);
  percentual_ = new QLabel(this);
  percentual_->setObjectName(QStringLiteral("lblPercentual"));
  percentual_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("ProgressBar"));
  barra_->setTextVisible(false);
  barra_->setFixedHeight(6);
  layout->addWidget(titulo_);
  layout->addWidget(percentual_);
  layout->addWidget(barra_);
  // The percentage and bar stay hidden until Mostra is called with `bar` true.
  percentual_->hide();
  barra_->hide();
}

void JanelaProgresso::Mostra(const QString& title, bool bar, int total, int done) {
  titulo_->setText(title);
  barra_->setVisible(bar);
  percentual_->setVisible(bar);
  if (bar) {
    // The range is at least 0..1, so a total of 0 gives an empty bar and "0 %". The percentage
    // uses integer division: 3 of 8 gives 300 / 8 = 37 %, and a `done` above `total` shows 100 %.
    const int max = std::max(1, total);
    barra_->setRange(0, max);
    barra_->setValue(std::clamp(done, 0, max));
    percentual_->setText(QString::number(total > 0 ? std::clamp(done, 0, total) * 100 / total : 0) +
                         QStringLiteral(" %"));
  }
  // repaint paints at once, so the text changes even while the caller keeps the event loop busy.
  if (!isVisible()) show();
  raise();
  repaint();
}

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

JanelaProgresso& QtUi::Carregando() {
  if (!carregando_) {
    // Opacity is a fraction of 1; 210/255 is about 0.82.
    carregando_ = std::make_unique<JanelaProgresso>(QStringLiteral("frmCarregando"), QStringLiteral("Carregando ..."),
                                                    QSize(395, 98), 210.0 / 255.0);
  }
  return *carregando_;
}

JanelaProgresso& QtUi::Dicionario() {
  if (!dicionario_) {
    dicionario_ = std::make_unique<JanelaProgresso>(QStringLiteral("frmDicionario"),
                                                    QStringLiteral(" Abrindo Dicionário ..."), QSize(298, 69), 1.0);
  }
  return *dicionario_;
}

MsgAnswer QtUi::ShowMessage(const MessageRequest& request) {
  // owner_ is a QPointer, so it is null once the owner is destroyed; the cast then fails and the
  // real box is shown.
  if (const auto* janela = dynamic_cast<const JanelaRibbon*>(owner_.data()); janela && janela->FechamentoAutomatico()) {
    QString linha = QStringLiteral("[%1] %2").arg(QString::fromStdString(request.caption), TextoDaCaixa(request.text));
    // Escaping the breaks keeps each message on a single stderr line. The flush makes the line
    // appear at once.
    linha.replace(QChar(u'\n'), QStringLiteral("\\n"));
    std::fprintf(stderr, "%s\n", linha.toUtf8().constData());
    std::fflush(stderr);
    switch (request.buttons) {
      case MsgButtons::kOk:
      case MsgButtons::kOkCancel: return MsgAnswer::kOk;
      case MsgButtons::kYesNo:
      case MsgButtons::kYesNoCancel: return MsgAnswer::kYes;
    }
    return MsgAnswer::kOk;
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.icon) {
    case MsgIcon::kNone: break;
    case MsgIcon::kInformation: icon = QMessageBox::Information; break;
    case MsgIcon::kWarning: icon = QMessageBox::Warning; break;
    case MsgIcon::kError: icon = QMessageBox::Critical; break;
    case MsgIcon::kQuestion: icon = QMessageBox::Question; break;
  }
  // `order` keeps the button sequence that the flags lose. Index i pairs with
  // request.button_labels[i], and the first entry becomes the default.
  std::vector<QMessageBox::StandardButton> order;
  switch (request.buttons) {
    case MsgButtons::kOk: order = {QMessageBox::Ok}; break;
    case MsgButtons::kOkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case MsgButtons::kYesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
    case MsgButtons::kYesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (auto b : order) buttons |= b;
  // An unowned box, or one whose owner is gone, has no parent and opens as a top-level window.
  QWidget* parent = request.owned ? owner_.data() : nullptr;
  QMessageBox box(icon, QString::fromStdString(request.caption), TextoDaCaixa(request.text), buttons, parent);
  box.setObjectName(QStringLiteral("CaixaMensagem"));
  // Portuguese captions of the standard buttons, or the ones asked for.
  static const std::map<QMessageBox::StandardButton, QString> kPadrao = {
      {QMessageBox::Ok, QStringLiteral("OK")},
      {QMessageBox::Cancel, QStringLiteral("Cancelar")},
      {QMessageBox::Yes, QStringLiteral("&Sim")},
      {QMessageBox::No, QStringLiteral("&Não")},
  };
  for (size_t i = 0; i < order.size(); ++i) {
    QAbstractButton* b = box.button(order[i]);
    if (!b) continue;
    b->setText(i < request.button_labels.size() ? QString::fromStdString(request.button_labels[i])
                                                : kPadrao.at(order[i]));
  }
  // The first button is the default, so Enter answers OK or Sim.
  box.setDefaultButton(order.front());
  // Esc on a plain yes/no question answers "Não".
  if (request.buttons == MsgButtons::kYesNo) box.setEscapeButton(QMessageBox::No);
  // Esc on a question with "Cancelar" cancels, never answers "Não".
  if (request.buttons == MsgButtons::kYesNoCancel) box.setEscapeButton(QMessageBox::Cancel);
  // exec returns the StandardButton pressed. Any other value goes to the fallback below.
  const int pressed = box.exec();
  switch (pressed) {
    case QMessageBox::Ok: return MsgAnswer::kOk;
    case QMessageBox::Yes: return MsgAnswer::kYes;
    case QMessageBox::No: return MsgAnswer::kNo;
    case QMessageBox::Cancel: return MsgAnswer::kCancel;
    default: break;
  }
  // Closed without a button: the answer that does nothing.
  switch (request.buttons) {
    case MsgButtons::kOk: return MsgAnswer::kOk;
    case MsgButtons::kYesNo: return MsgAnswer::kNo;
    default: return MsgAnswer::kCancel;
  }
}

void QtUi::SetProgress(const ProgressState& state) {
  // Hiding never creates the window; it only hides one that already exists.
  if (!state.visible) {
    if (carregando_) carregando_->hide();
    return;
  }
  JanelaProgresso& w = Carregando();
  // The window is centred only when it appears, so later updates do not move it. For example, an
  // area of 1920×1040 at the origin has centre (959,519), so the 395×98 window goes to (762,470).
  if (!w.isVisible()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
    }
  }
  // An empty title falls back to the default caption.
  w.Mostra(QString::fromStdString(state.title.empty() ? "Carregando ..." : state.title), state.bar_visible,
           state.total, state.done);
}

void QtUi::SetDictionaryProgress(bool visible, const std::string& title) {
  if (!visible) {
    if (dicionario_) dicionario_->hide();
    return;
  }
  JanelaProgresso& w = Dicionario();
  // Unlike SetProgress, this moves the window on every call: 10 px from the left, with its top 110
  // px above the first row past the area's bottom.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    w.move(area.left() + 10, area.bottom() + 1 - 110);
  }
  w.Mostra(QString::fromStdString(title.empty() ? " Abrindo Dicionário ..." : title), false, 0, 0);
}

// Handles the queued events, so the progress windows and the rest of the UI repaint during long
// loops.
void QtUi::ProcessPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace tav::qt
