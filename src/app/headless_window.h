// The main window without a screen, until the Qt window takes its place:
// it writes what it is asked as trace lines ("janela", app/registro.h), runs its show
// handler, fires its timers in order when it runs, serves the sockets it
// watches for a while (TAVERNEL_JANELA_MS milliseconds, default 0) and is
// then closed as a user would close it (its close handler runs) unless the
// program was ended.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/editor_window.h"
#include "startup/program_entry.h"

namespace tav::app {

class HeadlessWindow : public EditorWindow {
 public:
  // `state` is read when the window runs (it outlives the window).
  HeadlessWindow(const StartupState& state, std::chrono::milliseconds hold);

  void SetStatusPanel(int index, const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetSidePanelsVisible(bool visible) override;
  void SetCoverVisible(bool visible) override;
  void FocusEditor() override;
  void StartOneShotTimer(int interval_ms, std::function<void()> on_fire) override;
  Status LoadFile(const std::filesystem::path& path) override;
  void ShowDocument(Document* document) override;
  void SetPanelVisible(WindowPanel panel, bool visible) override;
  void SetCover(const CoverState& cover) override;
  void SetFieldList(const std::vector<std::string>& items) override;
  void SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) override;
  void SetDictionaryChecked(bool checked) override;
  // No screen to show pages on: says how many paragraphs it would show and
  // counts as closed at once.
  void ShowPreview(const Document& document, const PreviewMargins& margins) override;
  void SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) override;
  void Raise() override;
  void WatchReadable(int fd, std::function<void()> on_readable) override;
  void EndProgram(int exit_code) override;
  int Run() override;

  // TAVERNEL_JANELA_MS from the environment (0 when unset or not a number).
  static std::chrono::milliseconds HoldFromEnvironment();

 private:
  void Say(const std::string& line);

  const StartupState& state_;
  std::chrono::milliseconds hold_;
  std::deque<std::function<void()>> timers_;
  std::vector<std::pair<int, std::function<void()>>> watched_;
  std::function<void()> on_show_;
  std::function<bool()> on_close_;
  CoverState cover_;
  bool ended_ = false;
  int exit_code_ = 0;
};

}  // namespace tav::app
