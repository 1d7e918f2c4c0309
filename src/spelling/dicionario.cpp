/*
 * Finds, loads and switches the spelling dictionaries for the editor window, and answers the
 * window's spelling actions. DictionariesToLoad picks the program folder's pairs, or else the
 * first complete fallback pair. LoadSpellChecker builds a SpellChecker from them plus the user
 * dictionary, and Ortografia::CarregaDicionario runs that load on a worker thread while pumping
 * the window's events through Ui. Once checker_ is set, the check, suggestion, ignore and add
 * actions go to it; before that every word counts as right and ignore-all words wait in ignoradas_
 * to be replayed after a load. The "Não Carregar Dicionário" switch is one ini key, read and
 * written through ChaveDicionario.
 */
#include "spelling/dicionario.h"

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "data/ini_file.h"

namespace tav {

std::filesystem::path UserDictionaryPath(const std::filesystem::path& program_folder) {
  // When PerUserFolder gives nothing, the file falls back to the program folder, where it is
  // shared by every user of that folder.
  if (std::optional<std::filesystem::path> user = PerUserFolder()) return *user / kDicionarioUsuario;
  return program_folder / kDicionarioUsuario;
}

std::vector<DictionaryFiles> DictionariesToLoad(const DictionarySettings& settings) {
  std::vector<DictionaryFiles> files = FindDictionaries(settings.program_folder);
  // A program folder with any pair wins outright; the fallback folders are not looked at then.
  if (!files.empty()) return files;
  for (const auto& folder : settings.fallback_folders) {
    DictionaryFiles pair{folder / (settings.fallback_name + ".aff"), folder / (settings.fallback_name + ".dic")};
    // The error code keeps a permission or missing-folder failure from throwing; is_regular_file
    // then reads false and the next folder is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(pair.aff, ec) && std::filesystem::is_regular_file(pair.dic, ec)) {
      return {pair};
    }
  }
  return {};
}

Result<std::unique_ptr<SpellChecker>> LoadSpellChecker(const std::vector<DictionaryFiles>& files,
                                                       const std::filesystem::path& user_dictionary) {
  auto checker = std::make_unique<SpellChecker>();
  for (const auto& f : files) {
    // Stops at the first dictionary that fails, and the partly built checker is dropped with it.
    if (Status s = checker->AddDictionary(f); !s.ok()) return s;
  }
  // An empty path means no user dictionary, and the checker then has no file to append added words
  // to.
  if (!user_dictionary.empty()) {
    if (Status s = checker->SetUserDictionary(user_dictionary); !s.ok()) return s;
  }
  return checker;
}

DictionarySwitchKey ChaveDicionario(const SettingsLocation& where, bool secretaria) {
  if (secretaria) return {SisIniPath(where), "SIS"};
  return {KorvIniPath(where), "KORV_DOC_COMPRAS"};
}

bool LeNaoCarregarDicionario(const SettingsLocation& where, bool secretaria) {
  const DictionarySwitchKey key = ChaveDicionario(where, secretaria);
  // Any value other than "N", including a missing key, means the dictionary is loaded.
  return IniFile(key.ini).ReadString(key.section, kChaveCarregarDicionario) == "N";
}

Status GravaNaoCarregarDicionario(const SettingsLocation& where, bool secretaria, bool nao_carregar) {
  const DictionarySwitchKey key = ChaveDicionario(where, secretaria);
  return IniFile(key.ini).WriteString(key.section, kChaveCarregarDicionario, nao_carregar ? "N" : "S");
}

Ortografia::Ortografia(Ui& ui, DictionarySettings settings, Callbacks callbacks)
    : ui_(ui), settings_(std::move(settings)), callbacks_(std::move(callbacks)) {
  // Fixed once here, so DicionarioUsuario and every later load name the same file.
  if (settings_.user_dictionary.empty()) settings_.user_dictionary = UserDictionaryPath(settings_.program_folder);
}

Ortografia::~Ortografia() = default;

bool Ortografia::CarregaDicionario() {
  // Already loaded: nothing is read again, so repeated calls are cheap.
  if (checker_) return true;
  // Guards re-entry: the event pumping below can run a timer or menu action that calls back in
  // while a load is running.
  if (carregando_) return false;
  carregando_ = true;
  ui_.SetDictionaryProgress(true, std::string(kTituloAbrindoDicionario));
  ui_.ProcessPendingEvents();

  // Starts as a failure; when no dictionary is found its empty message is never shown, because
  // found stays false.
  Result<std::unique_ptr<SpellChecker>> loaded = Status::Error("");
  bool found = false;
  try {
    const std::vector<DictionaryFiles> files = DictionariesToLoad(settings_);
    found = !files.empty();
    if (found) {
      // Reading pt_BR takes a moment: the window keeps repainting meanwhile.
      auto job = std::async(std::launch::async, [files, user = settings_.user_dictionary] {
        return LoadSpellChecker(files, user);
      });
      while (job.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) ui_.ProcessPendingEvents();
      // get rethrows any exception the worker threw, and the catch below turns it into the error
      // text.
      loaded = job.get();
    }
  } catch (const std::exception& e) {
    loaded = Status::Error(e.what());
  }

  // Reached on every path, including after an exception, so the progress window closes and
  // carregando_ is cleared before any return.
  ui_.SetDictionaryProgress(false, std::string());
  ui_.ProcessPendingEvents();
  carregando_ = false;

  if (!found) return false;
  if (!loaded.ok()) {
    ui_.ShowMessage({"Erro", loaded.message(), MsgIcon::kError, MsgButtons::kOk, true});
    return false;
  }
  checker_ = std::move(loaded).value();
  // Ignore-all words given before this load, or before an earlier Desativa, are applied to the new
  // checker.
  for (const auto& w : ignoradas_) checker_->IgnoreAll(w);
  if (callbacks_.start_live_spelling) callbacks_.start_live_spelling();
  return true;
}

void Ortografia::TimerDicionarioTimer() {
  CarregaDicionario();
  if (callbacks_.focus_editor) callbacks_.focus_editor();
}

void Ortografia::IniciaTimerDicionario(EditorWindow& window) {
  window.StartOneShotTimer(kIntervaloDicionario, [this] { TimerDicionarioTimer(); });
}

std::optional<SpellingWalk> Ortografia::actOrtografiaExecute(const Document& doc) {
  const bool ok = CarregaDicionario();
  if (callbacks_.focus_editor) callbacks_.focus_editor();
  if (!ok) return std::nullopt;
  // The walk starts at the document's start and checks through Check, which reads checker_ at
  // every call.
  return SpellingWalk(doc, Check());
}

// With no checker every word is right, so nothing is underlined before a load or after Desativa.
bool Ortografia::SpellingCheck(std::string_view word) const { return !checker_ || checker_->Check(word); }

std::vector<std::string> Ortografia::LiveSpellGetSuggestions(std::string_view word) const {
  if (!checker_) return {};
  return checker_->Suggest(word);
}

void Ortografia::LiveSpellIgnoreAll(std::string_view word) {
  // Kept even when a checker exists, so the word survives Desativa and a later reload.
  ignoradas_.emplace_back(word);
  if (checker_) checker_->IgnoreAll(word);
}

Status Ortografia::AdicionaPalavra(std::string_view word) {
  if (!checker_) return Status::Error("Nenhum dicionário carregado.");
  // The user's folder is new on a first word.
  if (const auto folder = settings_.user_dictionary.parent_path(); !folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      // The word still counts as right for this session even though it cannot be kept.
      checker_->IgnoreAll(word);
      return Status::Error("Não foi possível gravar o dicionário do usuário: " + settings_.user_dictionary.string() +
                           " (a pasta não pôde ser criada: " + ec.message() + ")");
    }
  }
  return checker_->AddToUserDictionary(word);
}

WordCheck Ortografia::Check() const {
  // Captures this, so the returned check, and any walk holding it, must not outlive this object.
  return [this](std::string_view word) { return SpellingCheck(word); };
}

// ignoradas_ is kept, so a later CarregaDicionario reapplies the ignored words.
void Ortografia::Desativa() { checker_.reset(); }

}  // namespace tav
