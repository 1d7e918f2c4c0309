/*
 * Reads the hand-off wait from sis.ini and carries one request and its reply over a class socket.
 * FindHost tries the classes in order and keeps the connection of the first class that has a
 * listener, once the peer is shown to run as this user. Exchange then uses up that connection: it
 * writes the request, closes the writing side and reads until the host closes, so each FindHost
 * allows one Exchange.
 */
#include "startup/host_link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "startup/handoff_format.h"

namespace tav {

HandoffTimeout LeHandoffTimeout(const SettingsLocation& where) {
  const std::filesystem::path ini = SisIniPath(where);
  const std::string text = Trim(IniFile(ini).ReadString("SIS", kHandoffEsperaKey));
  HandoffTimeout out;
  if (text.empty()) return out;
  long ms = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
  // The whole trimmed text must parse. "250ms" stops at 'm' and "0" fails the range; both give the
  // warning and the 5000 ms default.
  if (ec != std::errc() || end != text.data() + text.size() || ms <= 0 || ms > kHandoffEsperaMaximo) {
    out.aviso = "O valor \"" + text + "\" da chave " + std::string(kHandoffEsperaKey) + " em \"" +
                ini.string() + "\" não é um número de 1 a " + std::to_string(kHandoffEsperaMaximo) +
                "; será usado " + std::to_string(kHandoffEsperaPadrao.count()) + ".";
    return out;
  }
  out.espera = std::chrono::milliseconds(ms);
  return out;
}

std::chrono::milliseconds LoadHandoffTimeout(const SettingsLocation& where) {
  return LeHandoffTimeout(where).espera;
}

Result<bool> SocketHostTransport::FindHost(const std::vector<std::string_view>& classes) {
  host_.Reset();
  sem_resposta_ = false;
  nota_.clear();
  // A folder that cannot be used is the user's to fix: say which and why.
  if (auto folder = ipc::RuntimeFolder(); !folder.ok()) {
    nota_ = folder.message();
    return folder.status();
  }
  for (std::string_view window_class : classes) {
    auto conn = ipc::ConnectToClass(window_class, timeout_);
    if (!conn.ok()) return conn.status();
    if (conn->state == ipc::ConnectState::kNoWindow) continue;
    // A listener whose queue stays full counts as found; Exchange then returns nullopt without
    // sending anything.
    if (conn->state == ipc::ConnectState::kNoAnswer) {
      sem_resposta_ = true;
      return true;
    }
    ipc::Fd fd = std::move(conn->fd);
    // The reply must come from a host of this user.
    if (Status st = ipc::CheckSameUser(fd.get()); !st.ok()) return st;
    host_ = std::move(fd);
    return true;
  }
  return false;
}

std::string SocketHostTransport::HandleText() const { return std::to_string(getpid()); }

Result<std::optional<std::string>> SocketHostTransport::Exchange(std::string_view request) {
  if (sem_resposta_) return std::optional<std::string>();
  if (!host_.valid()) return Result<std::optional<std::string>>::Error("no host connected");
  // Moving the descriptor out closes it when Exchange returns, so a second Exchange reports that
  // no host is connected.
  ipc::Fd fd = std::move(host_);
  if (Status st = ipc::WriteAll(fd.get(), request, timeout_); !st.ok()) return st;
  shutdown(fd.get(), SHUT_WR);
  ipc::Received got = ipc::ReadUntilEof(fd.get(), handoff::kReplySize, timeout_);
  // Any non-empty data is returned, even when the read timed out or overflowed.
  if (got.data.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(got.data));
}

}  // namespace tav
