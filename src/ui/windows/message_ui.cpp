/*
 * Shows a MessageRequest as a modal QMessageBox and maps the pressed button back to a MsgAnswer.
 * BotoesDe gives each MsgButtons set's buttons in order, each paired with its answer. The
 * request's labels rename them by position, and after exec the clicked button is looked up in that
 * pairing. MessageBoxUi picks the parent, falling back to the active window once its own is gone.
 */
#include "ui/windows/message_ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tav::windows {
namespace {

// CRLF and lone CR line breaks become LF, which QMessageBox lays out as new lines.
QString BoxText(const std::string& text) {
  QString out = QString::fromStdString(text);
  out.replace("\r\n", "\n");
  out.replace('\r', '\n');
  return out;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kInformation: return QMessageBox::Information;
    case MsgIcon::kWarning: return QMessageBox::Warning;
    case MsgIcon::kError: return QMessageBox::Critical;
    case MsgIcon::kQuestion: return QMessageBox::Question;
    case MsgIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

struct Botao {
  QMessageBox::StandardButton button;
  MsgAnswer answer;
};

std::vector<Botao> BotoesDe(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kOk: return {{QMessageBox::Ok, MsgAnswer::kOk}};
    case MsgButtons::kOkCancel: return {{QMessageBox::Ok, MsgAnswer::kOk}, {QMessageBox::Cancel, MsgAnswer::kCancel}};
    case MsgButtons::kYesNo: return {{QMessageBox::Yes, MsgAnswer::kYes}, {QMessageBox::No, MsgAnswer::kNo}};
    case MsgButtons::kYesNoCancel:
      return {{QMessageBox::Yes, MsgAnswer::kYes}, {QMessageBox::No, MsgAnswer::kNo},
              {QMessageBox::Cancel, MsgAnswer::kCancel}};
  }
  // Reached only for a value outside the listed cases.
  return {{QMessageBox::Ok, MsgAnswer::kOk}};
}

}  // namespace

MsgAnswer ShowMessageBox(QWidget* parent, const MessageRequest& request) {
  // A box that is not owned gets no parent and stands as a top-level window of its own.
  QMessageBox box(IconOf(request.icon), QString::fromStdString(request.caption), BoxText(request.text),
                  QMessageBox::NoButton, request.owned ? parent : nullptr);
  const std::vector<Botao> botoes = BotoesDe(request.buttons);
  std::vector<std::pair<QAbstractButton*, MsgAnswer>> mapa;
  for (size_t i = 0; i < botoes.size(); ++i) {
    QPushButton* b = box.addButton(botoes[i].button);
    // Labels beyond the button count are ignored; with fewer labels, the remaining buttons keep
    // their standard text.
    if (i < request.button_labels.size()) b->setText(QString::fromStdString(request.button_labels[i]));
    mapa.emplace_back(b, botoes[i].answer);
  }
  box.exec();
  for (const auto& [button, answer] : mapa)
    if (box.clickedButton() == button) return answer;
  // Closed without a button: the box's way out.
  for (const auto& b : botoes)
    if (b.answer == MsgAnswer::kCancel) return MsgAnswer::kCancel;
  for (const auto& b : botoes)
    if (b.answer == MsgAnswer::kNo) return MsgAnswer::kNo;
  return MsgAnswer::kOk;
}

MsgAnswer MessageBoxUi::ShowMessage(const MessageRequest& request) {
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  return ShowMessageBox(parent, request);
}

void MessageBoxUi::ProcessPendingEvents() { QApplication::processEvents(); }

}  // namespace tav::windows
