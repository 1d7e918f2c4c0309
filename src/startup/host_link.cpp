#include "startup/host_link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "startup/handoff_format.h"

namespace tav {

std::chrono::milliseconds LoadHandoffTimeout(const SettingsLocation& where) {
  const std::string text = Trim(IniFile(SisIniPath(where)).ReadString("SIS", kHandoffEsperaKey));
  long ms = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ms <= 0 ||
      ms > 600000)
    return kHandoffEsperaPadrao;
  return std::chrono::milliseconds(ms);
}

Result<bool> SocketHostTransport::FindHost(const std::vector<std::string_view>& classes) {
  for (std::string_view window_class : classes) {
    auto conn = ipc::ConnectToClass(window_class);
    if (!conn.ok()) return conn.status();
    if (!conn->has_value()) continue;
    ipc::Fd fd = std::move(**conn);
    // The reply must come from a host of this user.
    if (Status st = ipc::CheckSameUser(fd.get()); !st.ok()) return st;
    host_ = std::move(fd);
    return true;
  }
  return false;
}

std::string SocketHostTransport::HandleText() const { return std::to_string(getpid()); }

Result<std::optional<std::string>> SocketHostTransport::Exchange(std::string_view request) {
  if (!host_.valid()) return Result<std::optional<std::string>>::Error("no host connected");
  ipc::Fd fd = std::move(host_);
  if (Status st = ipc::WriteAll(fd.get(), request, timeout_); !st.ok()) return st;
  shutdown(fd.get(), SHUT_WR);
  ipc::Received got = ipc::ReadUntilEof(fd.get(), handoff::kReplySize, timeout_);
  if (got.data.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(got.data));
}

}  // namespace tav
