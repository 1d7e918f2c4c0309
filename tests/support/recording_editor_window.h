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

class RecordingEditorWindow : public EditorWindow {
 public:
  std::vector<std::string> calls;  // "SetCaption:...", "Raise", ... in order
  std::vector<std::filesystem::path> loaded;
  std::vector<std::pair<int, std::function<void()>>> watched;
  int raised = 0;
  int runs = 0;
  // Called at the start of Run (to look at the state the window runs with).
  std::function<void()> on_run;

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
  int Run() override {
    calls.push_back("Run");
    ++runs;
    if (on_run) on_run();
    while (!timers_.empty() && !ended_) {
      auto fire = std::move(timers_.front());
      timers_.pop_front();
      fire();
    }
    return exit_code_;
  }

 private:
  std::deque<std::function<void()>> timers_;
  bool ended_ = false;
  int exit_code_ = 0;
};

}  // namespace tav::test
