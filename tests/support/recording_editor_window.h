// An `EditorWindow` that records what it is asked. Run() fires the timers
// started so far (and those they start), in order, then returns the exit
// code set by EndProgram (0 when none).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/editor_window.h"

namespace tav::test {

// Each override appends a text entry to `calls` and/or stores its arguments, so tests can check
// both order and content. LoadFile reads nothing and returns Ok. Timers are queued rather than
// waited on, and Run drains them.
class RecordingEditorWindow : public EditorWindow {
 public:
  std::vector<std::string> calls;  // "SetCaption:...", "Raise", ... in order
  std::vector<std::filesystem::path> loaded;
  // The fd and callback of each WatchReadable call, for a test to fire by hand. Run never calls
  // them.
  std::vector<std::pair<int, std::function<void()>>> watched;
  int raised = 0;
  int runs = 0;
  // Called at the start of Run (to look at the state the window runs with).
  std::function<void()> on_run;
  // The window logic's side: the shown document, covers, lists, previews.
  Document* shown = nullptr;
  // Only changes are kept: setting A, A, B records [A, B].
  std::vector<CoverState> covers;
  // Answers BatchCancelRequested (unset: never).
  std::function<bool()> cancel_batch;
  bool BatchCancelRequested() override { return cancel_batch && cancel_batch(); }
  std::vector<std::string> field_list;
  std::vector<std::pair<std::string, std::vector<std::string>>> data_tree;
  int previews = 0;
  std::function<void(const Document&)> on_preview;
  std::function<void()> on_show;
  // Both are filled by SetFormHandlers. Run calls on_show; on_close is called only by a test.
  std::function<bool()> on_close;

  void SetStatusPanel(int index, const std::string& text) override {
    calls.push_back("SetStatusPanel:" + std::to_string(index) + ":" + text);
  }
  void SetCaption(const std::string& caption) override { calls.push_back("SetCaption:" + caption); }
  void SetSidePanelsVisible(bool visible) override {
    calls.push_back(std::string("SetSidePanelsVisible:") + (visible ? "1" : "0"));
  }
  void SetCoverVisible(bool visible) override {
    calls.push_back(std::string("SetCoverVisible:") + (visible ? "1" : "0"));
  }
  void FocusEditor() override { calls.push_back("FocusEditor"); }
  void StartOneShotTimer(int interval_ms, std::function<void()> on_fire) override {
    calls.push_back("StartOneShotTimer:" + std::to_string(interval_ms));
    timers_.push_back(std::move(on_fire));
  }
  Status LoadFile(const std::filesystem::path& path) override {
    calls.push_back("LoadFile:" + path.string());
    loaded.push_back(path);
    return Status::Ok();
  }
  void ShowDocument(Document* document) override {
    calls.push_back(std::string("ShowDocument:") + (document ? "1" : "0"));
    shown = document;
  }
  void SetPanelVisible(WindowPanel panel, bool visible) override {
    static const char* const kNames[] = {"menu", "inserir", "dados"};
    // Indexed by the enum's value, so this order must follow WindowPanel's values.
    calls.push_back(std::string("SetPanelVisible:") + kNames[static_cast<int>(panel)] + ":" + (visible ? "1" : "0"));
  }
  void SetCover(const CoverState& cover) override {
    if (covers.empty() || !(covers.back() == cover)) covers.push_back(cover);
  }
  void SetFieldList(const std::vector<std::string>& items) override { field_list = items; }
  void SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) override {
    data_tree = nodes;
  }
  void SetTemplateGroup(const std::string& caption, bool button_visible) override {
    calls.push_back("SetTemplateGroup:" + caption + ":" + (button_visible ? "1" : "0"));
  }
  void SetTemplateLabel(const std::string& title) override { calls.push_back("SetTemplateLabel:" + title); }
  void SetDictionaryChecked(bool checked) override {
    calls.push_back(std::string("SetDictionaryChecked:") + (checked ? "1" : "0"));
  }
  void ShowPreview(const Document& document, const PreviewMargins&) override {
    calls.push_back("ShowPreview");
    ++previews;
    if (on_preview) on_preview(document);
  }
  void SetFormHandlers(std::function<void()> show, std::function<bool()> close) override {
    on_show = std::move(show);
    on_close = std::move(close);
  }
  void Raise() override {
    calls.push_back("Raise");
    ++raised;
  }
  void WatchReadable(int fd, std::function<void()> on_readable) override {
    calls.push_back("WatchReadable");
    watched.emplace_back(fd, std::move(on_readable));
  }
  void EndProgram(int exit_code) override {
    calls.push_back("EndProgram:" + std::to_string(exit_code));
    ended_ = true;
    exit_code_ = exit_code;
  }
  // Order is on_run, then on_show, then the timers first-in first-out, including any that a timer
  // starts. Once EndProgram is called, the remaining timers stay queued. Because ended_ is never
  // cleared, a later Run fires no timers and returns the same code.
  int Run() override {
    calls.push_back("Run");
    ++runs;
    if (on_run) on_run();
    if (on_show) on_show();
    while (!timers_.empty() && !ended_) {
      auto fire = std::move(timers_.front());
      timers_.pop_front();
      fire();
    }
    return exit_code_;
  }

 private:
  // Callbacks waiting to fire, in start order. Their intervals are recorded only in `calls` and
  // never waited on.
  std::deque<std::function<void()>> timers_;
  bool ended_ = false;
  int exit_code_ = 0;
};

}  // namespace tav::test
