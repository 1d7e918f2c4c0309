// The editor's own log lines: the program log (common/log.h) opened at the
// user's state folder, the internal trace of the window and the progress
// windows, and every message box the user is shown.
#pragma once

#include <string>
#include <string_view>

#include "common/log.h"
#include "common/ui.h"

namespace tav::app {

// Opens the program log at DefaultLogFile() (1 MB per file, 5 rotated
// files kept). Without a home folder nothing is written.
void AbreRegistro();

// One trace line: to the log, and with TAVERNEL_RASTRO=1 also to stdout as
// "[categoria] linha" (support runs and the end-to-end tests read it).
void Rastro(std::string_view categoria, const std::string& linha);

// A `Ui` that writes each box (caption, text, answer) to the log before
// handing it to `inner`, and the progress windows as trace lines.
class UiRegistrada : public Ui {
 public:
  explicit UiRegistrada(Ui& inner) : inner_(inner) {}
  void Troca(Ui& inner) { inner_ = inner; }
  MsgAnswer ShowMessage(const MessageRequest& request) override;
  void SetProgress(const ProgressState& state) override;
  void SetDictionaryProgress(bool visible, const std::string& title) override;
  void ProcessPendingEvents() override { inner_.get().ProcessPendingEvents(); }

 private:
  std::reference_wrapper<Ui> inner_;
};

}  // namespace tav::app
