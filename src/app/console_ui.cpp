#include "app/console_ui.h"

namespace tav::app {

std::string EscapeLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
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

void ConsoleUi::SetProgress(const ProgressState& state) {
  if (state.visible)
    std::fprintf(progress_, "[progresso] %s %d/%d\n", EscapeLine(state.title).c_str(), state.done, state.total);
  else
    std::fprintf(progress_, "[progresso] fechado\n");
  std::fflush(progress_);
}

void ConsoleUi::SetDictionaryProgress(bool visible, const std::string& title) {
  std::fprintf(progress_, "[dicionario] %s\n", visible ? EscapeLine(title).c_str() : "fechado");
  std::fflush(progress_);
}

}  // namespace tav::app
