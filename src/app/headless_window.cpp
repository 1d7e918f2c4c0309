/*
 * Stands in for the main window without a screen: every setter becomes a trace line under
 * "janela", timers are queued rather than timed, and LoadFile always reports success. Run ties it
 * together. It calls the show handler, fires the queued timers in order, then polls the watched
 * descriptors until the hold expires or EndProgram is called. Next it runs the close handler if
 * the program was not ended. Finally it returns the code set by EndProgram, or 0.
 */
#include "app/headless_window.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/registro.h"
#include "doc/document.h"

namespace tav::app {
namespace {

}  // namespace

HeadlessWindow::HeadlessWindow(const StartupState& state, std::chrono::milliseconds hold)
    : state_(state), hold_(hold) {
  const HostSession& s = state.handoff.session;
  Say("criada modo=" + state.linha_comando.run_mode + " modulo=" + s.SessaoModulo +
      " usuario=" + s.SessaoUsuario + " VISUALIZAR_DOC=" + (state.VISUALIZAR_DOC ? "1" : "0"));
}

std::chrono::milliseconds HeadlessWindow::HoldFromEnvironment() {
  const char* v = std::getenv("TAVERNEL_JANELA_MS");
  // Unset or empty means no hold.
  if (!v || !*v) return std::chrono::milliseconds(0);
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);
  // Trailing characters or a negative value give 0. For example, "1500ms" gives 0, "1500" gives
  // 1500 ms, and "90000000" is capped below at 86400000.
  if (*end != '\0' || ms < 0) return std::chrono::milliseconds(0);
  // A day at most: the deadline is a clock reading plus this, and the Qt
  // window takes it as an int.
  constexpr long kMaximo = 24L * 60 * 60 * 1000;
  return std::chrono::milliseconds(std::min(ms, kMaximo));
}

void HeadlessWindow::Say(const std::string& line) { Rastro("janela", line); }

void HeadlessWindow::SetStatusPanel(int index, const std::string& text) {
  Say("painel " + std::to_string(index) + ": " + text);
}
void HeadlessWindow::SetCaption(const std::string& caption) { Say("titulo: " + caption); }
void HeadlessWindow::SetSidePanelsVisible(bool visible) {
  Say(std::string("paineis laterais: ") + (visible ? "visiveis" : "ocultos"));
}
void HeadlessWindow::SetCoverVisible(bool visible) {
  Say(std::string("fundo: ") + (visible ? "visivel" : "oculto"));
}
void HeadlessWindow::FocusEditor() { Say("foco no editor"); }

void HeadlessWindow::StartOneShotTimer(int interval_ms, std::function<void()> on_fire) {
  Say("timer " + std::to_string(interval_ms) + " ms");
  // The interval is only logged; Run fires timers in the order they were started, with no wait
  // between them.
  timers_.push_back(std::move(on_fire));
}

Status HeadlessWindow::LoadFile(const std::filesystem::path& path) {
  Say("carrega " + path.string());
  return Status::Ok();
}

void HeadlessWindow::ShowDocument(Document* document) {
  if (!document) {
    Say("documento: nenhum");
    return;
  }
  Say("documento: " + std::to_string(document->body.blocks.size()) + " blocos");
}

void HeadlessWindow::SetPanelVisible(WindowPanel panel, bool visible) {
  // Indexed by the WindowPanel value, taken as 0, 1 and 2 in this order.
  static const char* const kNomes[] = {"pnMenu", "GroupBoxInserir", "PnlDados"};
  Say(std::string(kNomes[static_cast<int>(panel)]) + ": " + (visible ? "visivel" : "oculto"));
}

void HeadlessWindow::SetCover(const CoverState& cover) {
  // An unchanged cover logs nothing. Otherwise only the parts that changed are logged; an emptied
  // document or contact label and a zero total stay silent.
  if (cover == cover_) return;
  const CoverState antes = cover_;
  cover_ = cover;
  if (cover.visible != antes.visible || cover.caption != antes.caption)
    Say(std::string("fundo: ") + (cover.visible ? "visivel" : "oculto") +
        (cover.caption.empty() ? "" : " " + cover.caption));
  if (cover.documento != antes.documento && !cover.documento.empty()) Say("lblDoc: " + cover.documento);
  if (cover.contato != antes.contato && !cover.contato.empty()) Say("lblContato: " + cover.contato);
  if ((cover.done != antes.done || cover.total != antes.total) && cover.total > 0)
    Say("ProgressLote: " + std::to_string(cover.done) + " de " + std::to_string(cover.total));
}

void HeadlessWindow::SetFieldList(const std::vector<std::string>& items) {
  Say("cboInserte: " + std::to_string(items.size()) + " itens");
}

void HeadlessWindow::SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) {
  Say("TreeView1: " + std::to_string(nodes.size()) + " grupos");
}

void HeadlessWindow::SetDictionaryChecked(bool checked) {
  Say(std::string("Não Carregar Dicionário: ") + (checked ? "marcado" : "desmarcado"));
}

void HeadlessWindow::ShowPreview(const Document& document, const PreviewMargins&) {
  Say("visualizacao: " + std::to_string(document.body.blocks.size()) + " blocos; fechada");
}

void HeadlessWindow::SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) {
  on_show_ = std::move(on_show);
  on_close_ = std::move(on_close);
}

void HeadlessWindow::Raise() { Say("restaurada e trazida para frente"); }

void HeadlessWindow::WatchReadable(int fd, std::function<void()> on_readable) {
  watched_.emplace_back(fd, std::move(on_readable));
}

void HeadlessWindow::EndProgram(int exit_code) {
  Say("fim do programa " + std::to_string(exit_code));
  ended_ = true;
  exit_code_ = exit_code;
}

int HeadlessWindow::Run() {
  Say("executa titulo_aplicacao=" + state_.titulo_aplicacao +
      " VISUALIZAR_DOC=" + (state_.VISUALIZAR_DOC ? "1" : "0") + " UsuarioBanco=" + state_.UsuarioBanco);
  if (on_show_) on_show_();
  // Timers may start more timers, which join the back of the queue; an EndProgram from any of them
  // stops the rest.
  while (!timers_.empty() && !ended_) {
    auto fire = std::move(timers_.front());
    timers_.pop_front();
    fire();
  }
  // SIGTERM and SIGINT arrive through a watched descriptor (app/sinais.h).
  if (hold_.count() > 0) Say("aguardando " + std::to_string(hold_.count()) + " ms");
  const auto until = std::chrono::steady_clock::now() + hold_;
  // Each pass rebuilds the pollfd list, so a descriptor watched from a callback is polled on the
  // next pass. Waits last at most 100 ms, so ended_ and the deadline are checked often: with 250
  // ms left, the waits are 100, 100 and 50.
  while (!ended_ && std::chrono::steady_clock::now() < until) {
    std::vector<pollfd> fds;
    for (const auto& w : watched_) fds.push_back({w.first, POLLIN, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const int wait = static_cast<int>(std::min<long long>(std::max<long long>(left.count(), 0), 100));
    const int ready = poll(fds.data(), fds.size(), wait);
    // A timeout or a poll error, such as EINTR, just loops again until the deadline.
    if (ready <= 0) continue;
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN) watched_[i].second();
  }
  // No user to go on editing: a cancelled close ends the run all the same.
  if (!ended_ && on_close_) (void)on_close_();
  Say("fechada");
  // exit_code_ stays 0 unless EndProgram set it.
  return exit_code_;
}

}  // namespace tav::app
