// The periodic recovery copy: while the database document is being edited,
// a recovery copy (recovery.h) is written every few minutes, but only when
// its text differs from what the database holds and from the last copy.
// A save removes the copies (the save action does that); the next copy
// comes only after a further change.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "editor/main_form.h"

namespace tav {

// The settings key of the interval in minutes: sis.ini "SIS" in the
// secretariat system, KORV.INI "KORV" in the management system. Blank or
// not a number: kMinutosCopiaPadrao; 0 or less: no copies; more than
// kMinutosCopiaMaximo (one day): kMinutosCopiaMaximo.
inline constexpr std::string_view kChaveCopiaRecuperacao = "COPIA_RECUPERACAO_MINUTOS";
inline constexpr int kMinutosCopiaPadrao = 5;
inline constexpr int kMinutosCopiaMaximo = 24 * 60;

// The interval as the settings give it now (read at each use). When the
// value had to be cut to kMinutosCopiaMaximo and `aviso` is given, it
// receives a message for the user that names the file, the key and the
// value; otherwise it is left empty.
int MinutosCopiaRecuperacao(const MainForm& form, std::string* aviso = nullptr);

// True when the bound document's text is not what the database holds: the
// last save failed, a change was posted but not applied, a new row was never
// stored, or the text shown differs from the row's stored text. The row's
// state does not matter: a row back in browse state with a posted change, or
// a view whose edits never reached the row, still counts.
bool DocumentoNaoGravado(MainForm& form);

class CopiaPeriodica {
 public:
  // `form` must outlive this object; a timer still pending when it is
  // destroyed does nothing.
  explicit CopiaPeriodica(MainForm& form);
  CopiaPeriodica(const CopiaPeriodica&) = delete;
  CopiaPeriodica& operator=(const CopiaPeriodica&) = delete;

  // Takes the document as it is now as the last copy (a document only
  // opened gets none) and starts the one-shot timer with the settings'
  // interval; 0 starts nothing. A value beyond the maximum is cut to it and
  // shown once in a warning box. The timer reschedules itself after each
  // run, reading the interval again. A window that fires the timer long
  // before its time (the headless and recording windows fire timers back
  // to back) gets one run and no rescheduling.
  void Inicia();
  // No further copies (the window is closing).
  void Para();
  // Copies again after Para() (the close was cancelled); a timer pending
  // from before does nothing.
  void Retoma();
  // Removes the last copy written here (the user chose not to save).
  void Descarta();
  bool Ativa() const { return ativa_; }

  // One run of the timer: writes the copy when it is due, replacing the
  // previous copy of this run; then schedules the next run. A copy that
  // cannot be written is tried again next time.
  void TimerCopiaTimer();

  // The last copy written (empty: none yet, or it was removed by a save).
  std::filesystem::path UltimaCopia() const;

 private:
  void Agenda();
  void Copia();

  MainForm& form_;
  std::shared_ptr<int> vivo_ = std::make_shared<int>(0);
  bool ativa_ = false;
  std::string ultima_rtf_;
  std::filesystem::path ultima_copia_;
  std::string aviso_mostrado_;  // the settings warning already shown
};

}  // namespace tav
