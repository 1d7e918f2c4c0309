// A `Ui` for a terminal: every message box is one line on stderr,
// "[caption] text", answered with its default button. Line breaks inside
// a text are written as \r and \n so that one box stays one line. The
// progress windows show nothing here (UiRegistrada logs them).
#pragma once

#include <cstdio>
#include <string>

#include "common/ui.h"

namespace tav::app {

class ConsoleUi : public Ui {
 public:
  explicit ConsoleUi(std::FILE* boxes = stderr) : boxes_(boxes) {}

  MsgAnswer ShowMessage(const MessageRequest& request) override;
  void SetProgress(const ProgressState& state) override;
  void SetDictionaryProgress(bool visible, const std::string& title) override;
  void ProcessPendingEvents() override {}

 private:
  std::FILE* boxes_;
};

// `text` with CR, LF and backslash written as \r, \n and \\.
std::string EscapeLine(const std::string& text);

}  // namespace tav::app
