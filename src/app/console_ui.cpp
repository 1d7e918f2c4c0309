/*
 * Terminal implementation of Ui. ShowMessage prints the escaped caption and text, flushes, and
 * returns the affirmative answer for the button set. The progress calls do nothing.
 */
#include "app/console_ui.h"

namespace tav::app {

std::string EscapeLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The backslash is escaped too, so a literal backslash-n in the text comes out as \\n and cannot
  // be mistaken for an escaped line break.
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

MsgAnswer ConsoleUi::ShowMessage(const MessageRequest& request) {
  std::fprintf(boxes_, "[%s] %s\n", EscapeLine(request.caption).c_str(), EscapeLine(request.text).c_str());
  std::fflush(boxes_);
  switch (request.buttons) {
    case MsgButtons::kOk:
    case MsgButtons::kOkCancel:
      return MsgAnswer::kOk;
    case MsgButtons::kYesNo:
    case MsgButtons::kYesNoCancel:
      return MsgAnswer::kYes;
  }
  return MsgAnswer::kOk;
}

// The progress windows are trace lines of the log (UiRegistrada).
void ConsoleUi::SetProgress(const ProgressState&) {}

void ConsoleUi::SetDictionaryProgress(bool, const std::string&) {}

}  // namespace tav::app
