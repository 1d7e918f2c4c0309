// The window and the message boxes of the editor as the benchmarks run it:
// nothing shown, every question answered OK, the end code kept.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/editor_window.h"
#include "common/ui.h"

namespace tav::bench {

class NullUi : public Ui {
 public:
  MsgAnswer ShowMessage(const MessageRequest&) override { return MsgAnswer::kOk; }
  void SetProgress(const ProgressState&) override {}
  void SetDictionaryProgress(bool, const std::string&) override {}
  void ProcessPendingEvents() override {}
};

class NullWindow : public EditorWindow {
 public:
  void SetStatusPanel(int, const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetSidePanelsVisible(bool) override {}
  void SetCoverVisible(bool) override {}
  void FocusEditor() override {}
  void StartOneShotTimer(int, std::function<void()>) override {}
  Status LoadFile(const std::filesystem::path&) override { return Status::Ok(); }
  void Raise() override {}
  void WatchReadable(int, std::function<void()>) override {}
  void EndProgram(int code) override { ended = code; }
  int Run() override { return 0; }
  int ended = -1;  // the code EndProgram was given; -1 before
};

}  // namespace tav::bench
