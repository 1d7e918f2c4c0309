// Loading the spelling dictionaries (`CarregaDicionario`), the switch "Não
// Carregar Dicionário" and its settings key, and the spelling actions of the
// main window, without a screen: the window draws the progress through the
// `Ui` port and gives the callbacks that start live spelling and focus the
// editor.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/editor_window.h"
#include "common/result.h"
#include "common/ui.h"
#include "data/settings_paths.h"
#include "doc/document.h"
#include "spelling/spell_checker.h"
#include "spelling/word_walk.h"

namespace tav {

inline constexpr std::string_view kTituloAbrindoDicionario = " Abrindo Dicionário";
inline constexpr std::string_view kDicionarioUsuario = "customdic.txt";
inline constexpr std::string_view kChaveCarregarDicionario = "CARREGAR_DICIONARIO";

// The settings of the spelling component `RVHunSpell1`.
struct DictionarySettings {
  // Where the dictionaries are looked for first: every ".dic"/".aff" pair.
  std::filesystem::path program_folder;
  // When the program folder has none: the first of these that holds
  // `fallback_name`.aff/.dic (the system's Brazilian Portuguese dictionary).
  std::vector<std::filesystem::path> fallback_folders = {"/usr/share/hunspell", "/usr/share/myspell/dicts",
                                                         "/usr/share/myspell"};
  std::string fallback_name = "pt_BR";
  // The user dictionary ("Adicionar" writes it); empty: UserDictionaryPath().
  std::filesystem::path user_dictionary;
};

// Where the words a user adds are kept: "customdic.txt" in the user's own
// folder (PerUserFolder), so that users who share the program folder keep
// their own words; the program folder's when the user has no folder.
std::filesystem::path UserDictionaryPath(const std::filesystem::path& program_folder);

// The dictionaries a load takes: those of the program folder, else the
// fallback; empty when there is none anywhere.
std::vector<DictionaryFiles> DictionariesToLoad(const DictionarySettings& settings);

// Loads `files` and the user dictionary into a new checker. Fails with the
// first file that does not load.
Result<std::unique_ptr<SpellChecker>> LoadSpellChecker(const std::vector<DictionaryFiles>& files,
                                                       const std::filesystem::path& user_dictionary);

// --- The switch "Não Carregar Dicionário" ------------------------------------

// The file and section of the key "CARREGAR_DICIONARIO": sis.ini "SIS" for
// the secretariat system, KORV.INI "KORV_DOC_COMPRAS" for the management
// system.
struct DictionarySwitchKey {
  std::filesystem::path ini;
  std::string section;
};
DictionarySwitchKey ChaveDicionario(const SettingsLocation& where, bool secretaria);

// True ("Não Carregar Dicionário" checked) when the key reads "N" (read now).
bool LeNaoCarregarDicionario(const SettingsLocation& where, bool secretaria);

// Writes the key: "N" when checked, else "S".
Status GravaNaoCarregarDicionario(const SettingsLocation& where, bool secretaria, bool nao_carregar);

// --- The spelling component and the window's spelling actions ---------------

// Holds the loaded dictionaries for the window and runs the spelling parts
// of the window's logic. Everything runs on the window's thread; the files
// are read on a worker thread while the window keeps processing its events
// behind the progress window (see CarregaDicionario).
class Ortografia {
 public:
  struct Callbacks {
    // Starts live spelling on the editor's body (after a successful load).
    std::function<void()> start_live_spelling;
    // Puts the keyboard focus in the editor.
    std::function<void()> focus_editor;
  };

  Ortografia(Ui& ui, DictionarySettings settings, Callbacks callbacks);
  ~Ortografia();
  Ortografia(const Ortografia&) = delete;
  Ortografia& operator=(const Ortografia&) = delete;

  // Loads the dictionaries when none is loaded. In order: the dictionary
  // progress window with " Abrindo Dicionário"; the dictionaries of the
  // program folder (else the system's pt_BR) and the user dictionary read;
  // the progress window closed (on every path); live spelling started. The
  // files are read on a worker thread while this thread lets the window's
  // pending events run, so the window repaints; a call made from those
  // events while loading returns false at once.
  // No dictionary found: nothing is loaded (a later call tries again) and
  // false comes back. A load error is shown in an error box with its text;
  // live spelling is not started and false comes back.
  bool CarregaDicionario();

  // TimerDicionario fired: load, then focus the editor.
  void TimerDicionarioTimer();
  // Starts TimerDicionario (500 ms, one shot) on `window`.
  void IniciaTimerDicionario(EditorWindow& window);

  // The spelling action: load when needed, focus the editor, and return the
  // check dialog's walk over `doc` from the start of the document (nullopt
  // when no dictionary could be loaded). `doc` must outlive the walk.
  std::optional<SpellingWalk> actOrtografiaExecute(const Document& doc);

  // Live spelling and the context menu. With no dictionary loaded every
  // word is right and there are no suggestions.
  bool SpellingCheck(std::string_view word) const;  // true: right
  std::vector<std::string> LiveSpellGetSuggestions(std::string_view word) const;
  void LiveSpellIgnoreAll(std::string_view word);
  // "Adicionar": the word is right from now on and is kept in the user
  // dictionary (its folder made when missing). A failure to write says
  // why; the word then counts for this session only.
  Status AdicionaPalavra(std::string_view word);
  const std::filesystem::path& DicionarioUsuario() const { return settings_.user_dictionary; }
  // The check the walks and underlines use.
  WordCheck Check() const;

  bool Carregado() const { return checker_ != nullptr; }
  SpellChecker* checker() { return checker_.get(); }
  // The exit action deactivates the component: the dictionaries are freed.
  void Desativa();

 private:
  Ui& ui_;
  DictionarySettings settings_;
  Callbacks callbacks_;
  std::unique_ptr<SpellChecker> checker_;
  bool carregando_ = false;
  // Ignore-all words given before any dictionary is loaded, and kept across
  // a reload.
  std::vector<std::string> ignoradas_;
};

}  // namespace tav
