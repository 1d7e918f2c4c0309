/*
 * Tests the Ortografia spell checker. They cover loading .aff/.dic pairs from the program folder
 * or from fallback folders, the progress and error messages it shows, the user dictionary and
 * ignore-all words, loading from a one-shot timer, and the per-system ini switch. Harness builds
 * an Ortografia over a temporary folder. Its callbacks count how often live spelling starts and
 * how often the editor is asked for focus, so tests can tell whether a load really happened again.
 */
#include "spelling/dicionario.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "common/encoding.h"
#include "common/safe_file_testing.h"
#include "data/ini_file.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::ReadFile;
using test::RecordingUi;
using test::TempDir;
using test::WriteFile;

// The .dic file starts with a word count taken from the newlines, so every word must end with
// '\n'. For example, "decreto\nlicitação\n" is written as "2\ndecreto\nlicitação\n". The .aff file
// only declares UTF-8.
void WriteDictionary(const std::filesystem::path& folder, const std::string& name, const std::string& words_utf8) {
  WriteFile(folder / (name + ".aff"), "SET UTF-8\n");
  size_t n = 0;
  for (char c : words_utf8) n += c == '\n';
  WriteFile(folder / (name + ".dic"), std::to_string(n) + "\n" + words_utf8);
}

// user_dictionary is set inside the temp folder. When it is left unset, Ortografia picks a
// per-user path instead, as the DicionarioUsuario tests show.
struct Harness {
  TempDir dir;
  RecordingUi ui;
  int live_started = 0;
  int focused = 0;
  std::unique_ptr<Ortografia> ortografia;

  // The default of no fallback folders keeps any system dictionary out of the tests.
  explicit Harness(std::vector<std::filesystem::path> fallback = {}) {
    DictionarySettings s;
    s.program_folder = dir.path();
    s.user_dictionary = dir / "customdic.txt";
    s.fallback_folders = std::move(fallback);
    // The callbacks capture `this`, so the counters they bump are this Harness's fields.
    ortografia = std::make_unique<Ortografia>(
        ui, s, Ortografia::Callbacks{[this] { ++live_started; }, [this] { ++focused; }});
  }
};

using DicProgress = std::vector<std::pair<bool, std::string>>;
// A load shows the progress with its caption, then closes it with empty text.
const DicProgress kShownAndClosed = {{true, " Abrindo Dicionário"}, {false, ""}};

TEST(CarregaDicionario, LoadsEveryDictionaryOfTheProgramFolderOnce) {
  Harness h;
  WriteDictionary(h.dir.path(), "pt_BR", "decreto\nlicitação\n");
  WriteDictionary(h.dir.path(), "la", "habeas\ncorpus\n");
  // Until a dictionary is loaded, every word passes.
  EXPECT_TRUE(h.ortografia->SpellingCheck("decretx")) << "no dictionary: every word is right";

  ASSERT_TRUE(h.ortografia->CarregaDicionario());
  EXPECT_EQ(h.ui.dictionary_progress, kShownAndClosed);
  EXPECT_EQ(h.live_started, 1);
  EXPECT_EQ(h.ortografia->checker()->dictionary_count(), 2u);
  EXPECT_TRUE(h.ortografia->SpellingCheck("licitação"));
  EXPECT_TRUE(h.ortografia->SpellingCheck("corpus"));
  EXPECT_FALSE(h.ortografia->SpellingCheck("decretx"));
  EXPECT_TRUE(h.ui.messages.empty());

  // The spelling action a second time: no reloading, only the check.
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("habeas korpus")};
  // Progress still holding two entries and live_started still at 1 show that the action did not
  // reload. It only requested focus and returned a walk over misspelled words.
  auto walk = h.ortografia->actOrtografiaExecute(doc);
  ASSERT_TRUE(walk);
  EXPECT_EQ(h.ui.dictionary_progress.size(), 2u);
  EXPECT_EQ(h.live_started, 1);
  EXPECT_EQ(h.focused, 1);
  auto w = walk->Next();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->word, "korpus");
  EXPECT_FALSE(walk->Next());
}

TEST(CarregaDicionario, SwitchedOffAtStartTheSpellingActionLoadsOnFirstUseThenChecks) {
  Harness h;
  WriteDictionary(h.dir.path(), "pt_BR", "decreto\nmunicipal\n");
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("decreto munisipal")};
  auto walk = h.ortografia->actOrtografiaExecute(doc);
  EXPECT_EQ(h.ui.dictionary_progress, kShownAndClosed);
  EXPECT_EQ(h.live_started, 1);
  ASSERT_TRUE(walk);
  auto w = walk->Next();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->word, "munisipal");
  // "decreto " is 8 bytes, so the misspelled word starts at offset 8.
  EXPECT_EQ(w->range.start.offset, 8u);
}

// A folder with no dictionaries is not an error message and does not start live spelling. The
// failure is not remembered, because once a dictionary appears the next load succeeds.
TEST(CarregaDicionario, FolderWithoutDictionariesLoadsNothingAndTheNextActionTriesAgain) {
  Harness h;
  EXPECT_FALSE(h.ortografia->CarregaDicionario());
  EXPECT_EQ(h.ui.dictionary_progress, kShownAndClosed);
  EXPECT_EQ(h.live_started, 0);
  EXPECT_TRUE(h.ui.messages.empty());
  Document doc;
  // With nothing loaded the action returns no walk, but it still requests focus.
  EXPECT_FALSE(h.ortografia->actOrtografiaExecute(doc));
  EXPECT_EQ(h.focused, 1);

  WriteDictionary(h.dir.path(), "pt_BR", "decreto\n");
  EXPECT_TRUE(h.ortografia->CarregaDicionario());
  EXPECT_EQ(h.live_started, 1);
  EXPECT_FALSE(h.ortografia->SpellingCheck("decretx"));
}

TEST(CarregaDicionario, FallsBackToTheSystemDictionaryOnlyWhenTheFolderHasNone) {
  TempDir system;
  WriteDictionary(system.path(), "pt_BR", "sistema\n");
  {
    // A missing fallback folder is skipped and the next one is used.
    Harness h({system / "missing", system.path()});
    ASSERT_TRUE(h.ortografia->CarregaDicionario());
    EXPECT_TRUE(h.ortografia->SpellingCheck("sistema"));
  }
  {
    // A dictionary in the program folder wins, and the system one is then not loaded at all.
    Harness h({system.path()});
    WriteDictionary(h.dir.path(), "local", "local\n");
    ASSERT_TRUE(h.ortografia->CarregaDicionario());
    EXPECT_TRUE(h.ortografia->SpellingCheck("local"));
    EXPECT_FALSE(h.ortografia->SpellingCheck("sistema"));
  }
}

// An unknown charset makes the load fail. The progress is still closed, exactly one error message
// names the charset, and Carregado stays false.
TEST(CarregaDicionario, LoadErrorClosesTheProgressShowsTheTextAndLeavesLiveSpellingOff) {
  Harness h;
  WriteFile(h.dir / "pt_BR.aff", "SET NO-SUCH-CHARSET\n");
  WriteFile(h.dir / "pt_BR.dic", "1\nabc\n");
  EXPECT_FALSE(h.ortografia->CarregaDicionario());
  EXPECT_EQ(h.ui.dictionary_progress, kShownAndClosed);
  ASSERT_EQ(h.ui.messages.size(), 1u);
  EXPECT_EQ(h.ui.messages[0].icon, MsgIcon::kError);
  EXPECT_NE(h.ui.messages[0].text.find("NO-SUCH-CHARSET"), std::string::npos);
  EXPECT_EQ(h.live_started, 0);
  EXPECT_FALSE(h.ortografia->Carregado());
}

// Ignore-all words set before the load and words already in the user dictionary both count after
// loading. AdicionaPalavra appends one line per word to the file.
TEST(CarregaDicionario, UserDictionaryAndIgnoreAllSurviveTheLoad) {
  Harness h;
  WriteDictionary(h.dir.path(), "pt_BR", "decreto\n");
  WriteFile(h.dir / "customdic.txt", "Tavernel\n");
  h.ortografia->LiveSpellIgnoreAll("Zlq");  // before any dictionary
  ASSERT_TRUE(h.ortografia->CarregaDicionario());
  EXPECT_TRUE(h.ortografia->SpellingCheck("Tavernel"));
  EXPECT_TRUE(h.ortografia->SpellingCheck("Zlq"));
  EXPECT_FALSE(h.ortografia->LiveSpellGetSuggestions("decretu").empty());
  ASSERT_TRUE(h.ortografia->AdicionaPalavra("Korv").ok());
  EXPECT_EQ(ReadFile(h.dir / "customdic.txt"), "Tavernel\nKorv\n");
  h.ortografia->LiveSpellIgnoreAll("decretu");
  EXPECT_TRUE(h.ortografia->SpellingCheck("decretu"));
}

// IniciaTimerDicionario only schedules a 500 ms one-shot. The load happens when the timer fires,
// followed by one focus request.
TEST(CarregaDicionario, TimerLoadsThenFocuses) {
  struct TimerWindow : EditorWindow {
    int interval = 0;
    std::function<void()> fire;
    void SetStatusPanel(int, const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void SetSidePanelsVisible(bool) override {}
    void SetCoverVisible(bool) override {}
    void FocusEditor() override {}
    void StartOneShotTimer(int ms, std::function<void()> f) override {
      interval = ms;
      fire = std::move(f);
    }
    Status LoadFile(const std::filesystem::path&) override { return Status::Ok(); }
    void Raise() override {}
    void WatchReadable(int, std::function<void()>) override {}
    void EndProgram(int) override {}
    int Run() override { return 0; }
  } window;
  Harness h;
  WriteDictionary(h.dir.path(), "pt_BR", "decreto\n");
  h.ortografia->IniciaTimerDicionario(window);
  EXPECT_EQ(window.interval, 500);
  EXPECT_FALSE(h.ortografia->Carregado());
  window.fire();
  EXPECT_TRUE(h.ortografia->Carregado());
  EXPECT_EQ(h.focused, 1);
}

// secretaria true maps to sis.ini section SIS, and false maps to KORV.INI section
// KORV_DOC_COMPRAS. Writing true stores "N" and writing false stores "S".
TEST(DictionarySwitch, ReadsAndWritesTheKeyOfEachSystem) {
  TempDir dir;
  const SettingsLocation where{dir.path()};
  struct Case {
    bool secretaria;
    std::string file;
    std::string section;
  } cases[] = {{true, "sis.ini", "SIS"}, {false, "KORV.INI", "KORV_DOC_COMPRAS"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(LeNaoCarregarDicionario(where, c.secretaria));  // missing key: load
    ASSERT_TRUE(GravaNaoCarregarDicionario(where, c.secretaria, true).ok());
    EXPECT_EQ(IniFile(dir / c.file).ReadString(c.section, "CARREGAR_DICIONARIO"), "N");
    EXPECT_TRUE(LeNaoCarregarDicionario(where, c.secretaria));
    ASSERT_TRUE(GravaNaoCarregarDicionario(where, c.secretaria, false).ok());
    EXPECT_EQ(IniFile(dir / c.file).ReadString(c.section, "CARREGAR_DICIONARIO"), "S");
    EXPECT_FALSE(LeNaoCarregarDicionario(where, c.secretaria));
  }
  // Only "N" switches the loading off.
  ASSERT_TRUE(IniFile(dir / "sis.ini").WriteString("SIS", "CARREGAR_DICIONARIO", "n").ok());
  // The comparison is case-sensitive, so "n" leaves loading on.
  EXPECT_FALSE(LeNaoCarregarDicionario(where, true));
}


// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
 public:
  // Keeps any previous value and then overwrites it.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Puts back the old value, or removes the variable if it had none. Copying is deleted so this
    // runs only once.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The pointer is not owned, so the name must outlive this object. A string literal is used here.
  const char* name_;
  std::optional<std::string> old_;
};

// APPDATA is redirected to a temp folder. With no user_dictionary set, the file becomes
// <APPDATA>/Tavernel/customdic.txt, and the first AdicionaPalavra creates the folder. A second
// Ortografia reads both words back.
TEST(DicionarioUsuario, KeptInTheUsersFolderAndReadByTheNextRun) {
  TempDir programa, usuario;
  ScopedEnv appdata("APPDATA", usuario.path().string());
  WriteDictionary(programa.path(), "pt_BR", "decreto\n");
  RecordingUi ui;
  DictionarySettings s;
  s.program_folder = programa.path();
  s.fallback_folders = {};
  const auto arquivo = usuario / "Tavernel" / "customdic.txt";
  {
    Ortografia o(ui, s, {});
    EXPECT_EQ(o.DicionarioUsuario(), arquivo);
    ASSERT_TRUE(o.CarregaDicionario());
    EXPECT_FALSE(o.SpellingCheck("Korv"));
    ASSERT_TRUE(o.AdicionaPalavra("Korv").ok());  // the folder is made
    ASSERT_TRUE(o.AdicionaPalavra("Tavernelândia").ok());
    EXPECT_TRUE(o.SpellingCheck("Korv"));
  }
  EXPECT_EQ(ReadFile(arquivo), "Korv\nTavernelândia\n");
  EXPECT_FALSE(std::filesystem::exists(programa / "customdic.txt"));
  Ortografia proxima(ui, s, {});
  ASSERT_TRUE(proxima.CarregaDicionario());
  EXPECT_TRUE(proxima.SpellingCheck("Korv"));
  EXPECT_TRUE(proxima.SpellingCheck("Tavernelândia"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(DicionarioUsuario, FailedWriteIsReportedAndLeavesTheFileAsItWas) {
  TempDir dir;
  WriteDictionary(dir.path(), "pt_BR", "decreto\n");
  WriteFile(dir / "customdic.txt", "Tavernel\n");
  RecordingUi ui;
  DictionarySettings s;
  s.program_folder = dir.path();
  s.user_dictionary = dir / "customdic.txt";
  Ortografia o(ui, s, {});
  ASSERT_TRUE(o.CarregaDicionario());
  for (const internal::FileStep step : {internal::FileStep::kWrite, internal::FileStep::kRename}) {
    // Makes the first write or the first rename fail with ENOSPC. The error must name the file and
    // leave its old contents untouched, while the word is still accepted for the current session.
    internal::ScopedFileFault falha(step, 1, ENOSPC);
    const Status st = o.AdicionaPalavra("Korv");
    EXPECT_TRUE(falha.fired()) << internal::FileStepName(step);
    ASSERT_FALSE(st.ok()) << internal::FileStepName(step);
    EXPECT_NE(st.message().find("customdic.txt"), std::string::npos) << st.message();
    EXPECT_EQ(ReadFile(dir / "customdic.txt"), "Tavernel\n");
    EXPECT_TRUE(o.SpellingCheck("Korv")) << "the word still counts for this session";
  }
}

}  // namespace
}  // namespace tav
