/*
 * Writes the program log one line at a time, opening the file, appending and closing it again
 * under the mutex for each line. Before each append the file is rotated when the new line would
 * push it past max_bytes. Write builds the line; Append rotates and does the raw write. failing_
 * records that the last line failed, so only the first failure of a run is reported. Open only
 * records the options and creates the folder.
 */
#include "common/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tav {

namespace {

std::string Timestamp() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  char buf[40];
  const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  char ms[8];
  // The milliseconds come from the nanoseconds: 123456789 ns gives ".123".
  std::snprintf(ms, sizeof ms, ".%03ld", ts.tv_nsec / 1000000);
  return std::string(buf, n) + ms;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // CR is dropped and LF becomes a backslash and an n, so every event stays on a single line.
    if (c == '\n') out += "\\n";
    else if (c == '\r') continue;
    else out += c;
  }
  return out;
}

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  // For "editor.log" and 2 this gives "editor.log.2".
  return file.string() + "." + std::to_string(n);
}

}  // namespace

void Log::Open(LogOptions options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
  // A negative count is treated as 0: rotation then deletes the file instead of keeping copies.
  if (options_.kept < 0) options_.kept = 0;
  open_ = !options_.file.empty();
  failing_ = false;
  if (open_ && options_.file.has_parent_path()) {
    std::error_code ec;
    const auto folder = options_.file.parent_path();
    // Bits are set only on a folder this call created; a folder that already exists keeps its own.
    // Errors land in ec and show up later as failed appends.
    if (!std::filesystem::exists(folder, ec) && std::filesystem::create_directories(folder, ec))
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  }
}

bool Log::Write(std::string_view category, std::string_view text) {
  std::lock_guard lock(mutex_);
  const std::string line =
      Timestamp() + " [" + std::to_string(getpid()) + "] " + std::string(category) + ": " + OneLine(text) + "\n";
  // Without a file the line is built but dropped, and the call counts as success.
  if (!open_) return true;
  std::string why;
  if (Append(line, why)) {
    failing_ = false;
    return true;
  }
  // A report is printed only on the move into failing; a success clears the flag, so the next
  // failure is reported again.
  if (!failing_ && options_.report) {
    std::fprintf(options_.report, "%s: não foi possível escrever o registro \"%s\": %s (o programa continua)\n",
                 options_.program.c_str(), options_.file.c_str(), why.c_str());
    std::fflush(options_.report);
  }
  failing_ = true;
  return false;
}

void Log::Rotate(std::uintmax_t incoming) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(options_.file, ec);
  // A missing, unreadable or empty file is never rotated, so one line longer than max_bytes still
  // gets written. With max 1048576 and a file of 1048500 bytes, a 100-byte line triggers rotation.
  if (ec || size == 0 || size + incoming <= options_.max_bytes) return;
  if (options_.kept == 0) {
    std::filesystem::remove(options_.file, ec);
    return;
  }
  // With kept 5: .5 is removed, .4 through .1 shift up by one, and the live file becomes .1.
  std::filesystem::remove(Numbered(options_.file, options_.kept), ec);
  for (int n = options_.kept - 1; n >= 1; --n) {
    const auto from = Numbered(options_.file, n);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, Numbered(options_.file, n + 1), ec);
  }
  std::filesystem::rename(options_.file, Numbered(options_.file, 1), ec);
}

bool Log::Append(const std::string& line, std::string& why) {
  Rotate(line.size());
  // O_APPEND puts every write at the current end of the file; mode 0600 applies only when the file
  // is created.
  const int fd = open(options_.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    // A partial write continues from where it stopped and EINTR is retried; zero bytes counts as a
    // failure instead of looping forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nada foi escrito";
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

Log& ProgramLog() {
  // A function-local static: constructed on first use, with initialisation that is thread-safe.
  static Log log;
  return log;
}

std::filesystem::path DefaultLogFile(std::string_view name) {
  // Both variables must be set and non-empty. The empty result leaves a Log opened with it writing
  // nowhere.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
    return std::filesystem::path(state) / "tavernel" / std::string(name);
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "state" / "tavernel" / std::string(name);
  return {};
}

}  // namespace tav
