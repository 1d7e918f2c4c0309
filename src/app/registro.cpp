/*
 * Sends the editor's log traffic to one place. AbreRegistro opens the shared program log with
 * rotation limits, and Rastro writes a line under a category to it. UiRegistrada wraps another Ui,
 * logs each message box and progress change, then forwards the call; a box is logged before the
 * inner Ui shows it.
 */
#include "app/registro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/console_ui.h"

namespace tav::app {

namespace {

// The variable is read on every call, so changing it while the program runs takes effect; only the
// exact value "1" turns the echo on.
bool RastroNoTerminal() {
  const char* v = std::getenv("TAVERNEL_RASTRO");
  return v && std::strcmp(v, "1") == 0;
}

const char* Resposta(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::kOk: return "OK";
    case MsgAnswer::kCancel: return "Cancelar";
    case MsgAnswer::kYes: return "Sim";
    case MsgAnswer::kNo: return "Não";
  }
  return "?";
}

}  // namespace

void AbreRegistro() {
  LogOptions options;
  options.file = DefaultLogFile();
  // 1 << 20 is 1048576 bytes per file.
  options.max_bytes = 1 << 20;
  options.kept = 5;
  ProgramLog().Open(std::move(options));
}

void Rastro(std::string_view categoria, const std::string& linha) {
  (void)Registra(categoria, linha);
  if (RastroNoTerminal()) {
    // %.*s takes the length explicitly because a string_view need not end in a null.
    std::printf("[%.*s] %s\n", static_cast<int>(categoria.size()), categoria.data(), EscapeLine(linha).c_str());
    std::fflush(stdout);
  }
}

MsgAnswer UiRegistrada::ShowMessage(const MessageRequest& request) {
  const bool erro = request.icon == MsgIcon::kError;
  (void)Registra(erro ? "erro" : "mensagem", "[" + request.caption + "] " + request.text);
  const MsgAnswer answer = inner_.get().ShowMessage(request);
  // A box whose only button is OK has no choice in it, so only the other button sets log their
  // answer.
  if (request.buttons != MsgButtons::kOk) (void)Registra("resposta", Resposta(answer));
  return answer;
}

void UiRegistrada::SetProgress(const ProgressState& state) {
  if (state.visible)
    Rastro("progresso", state.title + " " + std::to_string(state.done) + "/" + std::to_string(state.total));
  else
    Rastro("progresso", "fechado");
  inner_.get().SetProgress(state);
}

void UiRegistrada::SetDictionaryProgress(bool visible, const std::string& title) {
  Rastro("dicionario", visible ? title : "fechado");
  inner_.get().SetDictionaryProgress(visible, title);
}

}  // namespace tav::app
