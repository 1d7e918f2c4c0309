#include "editor/copia_periodica.h"

#include <charconv>
#include <chrono>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "formats/rtf/rtf_writer.h"
#include "editor/recovery.h"

namespace tav {

int MinutosCopiaRecuperacao(const MainForm& form, std::string* aviso) {
  if (aviso) aviso->clear();
  const std::filesystem::path ini = form.Gestao() ? KorvIniPath(form.where()) : SisIniPath(form.where());
  const std::string t = Trim(IniFile(ini).ReadString(form.Gestao() ? "KORV" : "SIS", kChaveCopiaRecuperacao));
  long long minutos = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(first, last, minutos);
  if (t.empty() || ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return kMinutosCopiaPadrao;
  // Digits beyond what any integer holds are as out of range as 40000:
  // the sign tells which end.
  const bool negativo = !t.empty() && t.front() == '-';
  if (ec == std::errc::result_out_of_range) minutos = negativo ? -1 : kMinutosCopiaMaximo + 1LL;
  if (minutos <= 0) return 0;
  if (minutos > kMinutosCopiaMaximo) {
    if (aviso)
      *aviso = "O valor \"" + t + "\" da chave " + std::string(kChaveCopiaRecuperacao) + " em \"" + ini.string() +
               "\" passa do máximo de " + std::to_string(kMinutosCopiaMaximo) +
               " minutos; a cópia de recuperação será feita a cada " + std::to_string(kMinutosCopiaMaximo) +
               " minutos.";
    return kMinutosCopiaMaximo;
  }
  return static_cast<int>(minutos);
}

bool DocumentoNaoGravado(MainForm& form) {
  BoundDocument& editor = form.bound();
  data::Dataset* ds = editor.dataset();
  if (!ds || !ds->Active() || ds->FieldIndex(editor.field()) < 0) return false;
  if (form.SalvamentoPendente() || ds->UpdatesPending()) return true;
  if (ds->State() == data::DatasetState::kInsert) return true;
  if (ds->IsEmpty()) return false;
  // The server's text of the row (not the edit buffer), as the editor would
  // write it, so that a text only read and shown counts as unchanged.
  const std::string gravado = WriteRtf(DocumentFromStoredText(ds->OldValue(editor.field()).AsString()));
  return editor.CurrentRtf() != gravado;
}

CopiaPeriodica::CopiaPeriodica(MainForm& form) : form_(form) {}

void CopiaPeriodica::Inicia() {
  ultima_rtf_ = form_.bound().CurrentRtf();
  ativa_ = true;
  Agenda();
}

void CopiaPeriodica::Para() { ativa_ = false; }

void CopiaPeriodica::Retoma() {
  if (ativa_) return;
  vivo_ = std::make_shared<int>(0);
  ativa_ = true;
  Agenda();
}

void CopiaPeriodica::Descarta() {
  std::error_code ec;
  if (!ultima_copia_.empty()) std::filesystem::remove(ultima_copia_, ec);
  ultima_copia_.clear();
  ultima_rtf_.clear();
}

void CopiaPeriodica::Agenda() {
  std::string aviso;
  const int minutos = MinutosCopiaRecuperacao(form_, &aviso);
  if (!aviso.empty() && aviso != aviso_mostrado_) {
    aviso_mostrado_ = aviso;
    form_.ui().Warning(aviso);
  }
  if (minutos <= 0) {
    ativa_ = false;
    return;
  }
  std::weak_ptr<int> vivo = vivo_;
  const int intervalo_ms = minutos * 60 * 1000;  // at most a day: fits an int
  const auto agendado = std::chrono::steady_clock::now();
  form_.window().StartOneShotTimer(intervalo_ms, [this, vivo, intervalo_ms, agendado] {
    if (!vivo.lock()) return;
    const auto passado = std::chrono::steady_clock::now() - agendado;
    if (passado < std::chrono::milliseconds(intervalo_ms / 2)) {
      // A window that fires its timers at once (headless runs) would turn
      // the rescheduling into a busy loop: one copy, then no more.
      Copia();
      ativa_ = false;
      return;
    }
    TimerCopiaTimer();
  });
}

std::filesystem::path CopiaPeriodica::UltimaCopia() const {
  std::error_code ec;
  if (ultima_copia_.empty() || !std::filesystem::exists(ultima_copia_, ec)) return {};
  return ultima_copia_;
}

void CopiaPeriodica::TimerCopiaTimer() {
  if (!ativa_) return;
  Copia();
  Agenda();
}

void CopiaPeriodica::Copia() {
  if (!ativa_) return;
  try {
    if (!ultima_copia_.empty() && UltimaCopia().empty()) {
      // A save removed the copy: the text it held protects nothing now.
      ultima_copia_.clear();
      ultima_rtf_.clear();
    }
    if (DocumentoNaoGravado(form_)) {
      std::string rtf = form_.bound().CurrentRtf();
      if (rtf != ultima_rtf_) {
        const Result<std::filesystem::path> copia = GravaCopiaRecuperacao(form_);
        if (copia.ok()) {
          std::error_code ec;
          if (!ultima_copia_.empty() && ultima_copia_ != copia.value()) std::filesystem::remove(ultima_copia_, ec);
          ultima_copia_ = copia.value();
          ultima_rtf_ = std::move(rtf);
        }
      }
    }
  } catch (const std::exception&) {
    // Never in the user's way: the next run tries again.
  }
}

}  // namespace tav
