// The `EditorWindow` port: what the window logic and start-up need of the
// main window. The Qt window implements it; tests use a recording fake
// (tests/support/recording_editor_window.h); until the Qt window is there a
// headless stand-in serves the editor program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/result.h"

namespace tav {

class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // Text of status-bar panel `index` (0-based).
  virtual void SetStatusPanel(int index, const std::string& text) = 0;
  virtual void SetCaption(const std::string& caption) = 0;

  // The side panels (thumbnails, field tree) and the cover that hides the
  // document while it is being prepared.
  virtual void SetSidePanelsVisible(bool visible) = 0;
  virtual void SetCoverVisible(bool visible) = 0;

  // Puts the keyboard focus in the document.
  virtual void FocusEditor() = 0;

  // Calls `on_fire` once, on the window's thread, `interval_ms` after now
  // (at the earliest once the window runs).
  virtual void StartOneShotTimer(int interval_ms, std::function<void()> on_fire) = 0;

  // Loads a document file into the editor.
  virtual Status LoadFile(const std::filesystem::path& path) = 0;

  // Restores the window when minimised or hidden and brings it to the
  // foreground (another start of the editor asked for it).
  virtual void Raise() = 0;

  // Calls `on_readable` on the window's thread whenever `fd` can be read,
  // while the window runs. The caller keeps `fd` open meanwhile.
  virtual void WatchReadable(int fd, std::function<void()> on_readable) = 0;

  // Ends the program: Run returns `exit_code` once the current handler ends.
  virtual void EndProgram(int exit_code) = 0;

  // Shows the window and runs its message loop until it closes or the
  // program is ended; returns the program's exit code.
  virtual int Run() = 0;
};

}  // namespace tav
