// The `Ui` port: what the core needs of the screen beyond the main window.
// The Qt adapter draws it; tests use a recording fake
// (tests/support/recording_ui.h). The core never calls a widget directly.
#pragma once

#include <string>
#include <vector>

namespace tav {

enum class MsgIcon { kNone, kInformation, kWarning, kError, kQuestion };
enum class MsgButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MsgAnswer { kOk, kCancel, kYes, kNo };

// One modal message box. Texts are UTF-8; "\r" breaks a line as the suite's
// messages write it.
struct MessageRequest {
  std::string caption;
  std::string text;
  MsgIcon icon = MsgIcon::kNone;
  MsgButtons buttons = MsgButtons::kOk;
  // Owned by the application window (false: a box without owner, shown
  // before any window exists).
  bool owned = true;
  // Captions that replace the buttons' own, in the order of `buttons`
  // (e.g. "Do &Disco", "Do S&istema"); empty: the standard captions.
  std::vector<std::string> button_labels = {};
};

// The general progress window ("Carregando..."): title label and an
// optional bar of `done` of `total` parts.
struct ProgressState {
  bool visible = false;
  std::string title;
  bool bar_visible = false;
  int total = 0;
  int done = 0;
  bool operator==(const ProgressState&) const = default;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Shows a modal box and returns the button pressed.
  virtual MsgAnswer ShowMessage(const MessageRequest& request) = 0;

  // Shows, updates or hides the general progress window.
  virtual void SetProgress(const ProgressState& state) = 0;

  // Shows (visible true, with its title) or closes the dictionary progress
  // window.
  virtual void SetDictionaryProgress(bool visible, const std::string& title) = 0;

  // Lets pending user-interface events run (repaints, clicks).
  virtual void ProcessPendingEvents() = 0;

  // Shorthands for the suite's usual boxes.
  void Warning(const std::string& text, const std::string& caption = "Atenção") {
    ShowMessage({caption, text, MsgIcon::kWarning, MsgButtons::kOk, true});
  }
  void Error(const std::string& text, const std::string& caption = "Erro") {
    ShowMessage({caption, text, MsgIcon::kError, MsgButtons::kOk, true});
  }
};

}  // namespace tav
