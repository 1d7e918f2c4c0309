// The `Ui` port's message boxes on the screen, for windows that are shown
// on their own (the view-only preview). The progress windows belong to the
// main window; here they do nothing.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/ui.h"

namespace tav::windows {

class MessageBoxUi : public Ui {
 public:
  // Boxes are owned by `parent` (null: the active window).
  explicit MessageBoxUi(QWidget* parent = nullptr) : parent_(parent) {}

  MsgAnswer ShowMessage(const MessageRequest& request) override;
  void SetProgress(const ProgressState&) override {}
  void SetDictionaryProgress(bool, const std::string&) override {}
  void ProcessPendingEvents() override;

 private:
  QPointer<QWidget> parent_;
};

// One modal box for `request` over `parent`; returns the button pressed
// (closing the box counts as its cancel or no button, else OK).
MsgAnswer ShowMessageBox(QWidget* parent, const MessageRequest& request);

}  // namespace tav::windows
