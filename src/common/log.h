// The editor's log: one line per event (start, hand-off, connection, saves,
// errors), appended to a file that is rotated by size. Writing the log is
// never in the way of the work: a write that fails is reported once on the
// error stream and the run goes on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace tav {

struct LogOptions {
  std::filesystem::path file;         // e.g. ~/.local/state/tavernel/editor.log
  std::uintmax_t max_bytes = 1 << 20;  // a file is rotated before it grows past this
  int kept = 5;                       // rotated files kept: file.1 (newest) .. file.<kept>
  // Where the one report of a failing log goes; null: nowhere.
  std::FILE* report = stderr;
  std::string program = "tavernel-editor";  // names the program in that report
};

class Log {
 public:
  // A log that writes nowhere until Open().
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Makes the file's folder (0700) when missing and starts writing there.
  // Nothing is opened yet: each line opens, appends and closes, so that a
  // rotated or removed file is picked up by the next line.
  void Open(LogOptions options);

  // Appends "<local time> [<pid>] <category>: <text>" (line breaks in
  // `text` written as \n). Returns false when the line could not be written
  // in full; the first such failure is reported, later ones are silent
  // until a line succeeds again.
  bool Write(std::string_view category, std::string_view text);

  const std::filesystem::path& file() const { return options_.file; }
  bool failing() const { return failing_; }

 private:
  bool Append(const std::string& line, std::string& why);
  void Rotate(std::uintmax_t incoming);

  std::mutex mutex_;
  LogOptions options_;
  bool open_ = false;
  bool failing_ = false;
};

// The program's log (the editor writes to it from everywhere).
Log& ProgramLog();

// Shorthand for ProgramLog().Write(category, text).
inline bool Registra(std::string_view category, std::string_view text) {
  return ProgramLog().Write(category, text);
}

// $XDG_STATE_HOME/tavernel/<name>, else ~/.local/state/tavernel/<name>; empty
// when neither XDG_STATE_HOME nor HOME is set.
std::filesystem::path DefaultLogFile(std::string_view name = "editor.log");

}  // namespace tav
