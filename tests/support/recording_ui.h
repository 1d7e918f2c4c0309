// A `Ui` that records every box and progress change and answers boxes
// from a queue (default: the first button).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/ui.h"

namespace tav::test {

class RecordingUi : public Ui {
 public:
  std::vector<MessageRequest> messages;
  std::vector<ProgressState> progress;  // every state set, in order
  std::vector<std::pair<bool, std::string>> dictionary_progress;
  std::deque<MsgAnswer> answers;
  int pending_events_runs = 0;

  MsgAnswer ShowMessage(const MessageRequest& request) override {
    messages.push_back(request);
    if (!answers.empty()) {
      const MsgAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    switch (request.buttons) {
      case MsgButtons::kOk:
      case MsgButtons::kOkCancel:
        return MsgAnswer::kOk;
      default:
        return MsgAnswer::kYes;
    }
  }
  void SetProgress(const ProgressState& state) override { progress.push_back(state); }
  void SetDictionaryProgress(bool visible, const std::string& title) override {
    dictionary_progress.emplace_back(visible, title);
  }
  void ProcessPendingEvents() override { ++pending_events_runs; }

  // Texts of the boxes shown, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }
};

}  // namespace tav::test
