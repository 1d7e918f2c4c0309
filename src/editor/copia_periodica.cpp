#include "editor/copia_periodica.h"

#include <charconv>
#include <chrono>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "formats/rtf/rtf_writer.h"
#include "editor/recovery.h"

namespace tav {

int MinutosCopiaRecuperacao(const EditorForm& form) {
  const std::string valor =
      form.Gestao() ? IniFile(KorvIniPath(form.where())).ReadString("KORV", kChaveCopiaRecuperacao)
                    : IniFile(SisIniPath(form.where())).ReadString("SIS", kChaveCopiaRecuperacao);
  const std::string t = Trim(valor);
  int minutos = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), minutos);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return kMinutosCopiaPadrao;
  return minutos < 0 ? 0 : minutos;
}

bool DocumentoNaoGravado(EditorForm& form) {
  BoundEditor& editor = form.editor();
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

CopiaPeriodica::CopiaPeriodica(EditorForm& form) : form_(form) {}

void CopiaPeriodica::Inicia() {
  ultima_rtf_ = form_.editor().CurrentRtf();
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
  const int minutos = MinutosCopiaRecuperacao(form_);
  if (minutos <= 0) {
    ativa_ = false;
    return;
  }
  std::weak_ptr<int> vivo = vivo_;
  const int intervalo_ms = minutos * 60 * 1000;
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
      std::string rtf = form_.editor().CurrentRtf();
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
