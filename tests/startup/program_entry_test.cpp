// Start-up without processes: the run-mode table, the instance switch and
// the hand-off step by step, against a host that lives in the test.
#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>

#include "startup/handoff_records.h"
#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav {
namespace {

using handoff::kMsgAtualizaOrcamento;
using handoff::kMsgAtualizaSecretaria;
using handoff::kMsgEcoDiferente;
using handoff::kMsgErroNaTroca;
using handoff::kMsgUsuarioNaoLogado;
using test::RecordingEditorWindow;
using test::RecordingUi;
using test::TempDir;
using test::WriteFile;

// The host side of these tests encodes with these default secrets, so a start decodes only while
// the secrets it loads from sis.ini match them.
const HandoffSecrets kSecrets;

// What a host of the suite puts in its reply, slot by slot.
struct HostAnswer {
  // The defaults answer a start that goes through: a known module, login "T" and the right echo.
  std::string modulo = "ZLQ";
  std::string login = "T";
  bool eco_errado = false;
  std::string usuario = "MARIA";
};

// Decodes the request with the exchange key and fills only the slots a start reads: user, echo,
// login state, module, number and batch; the rest stay empty.
std::string AnswerRequest(std::string_view request, const HostAnswer& a) {
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  const auto req = handoff::DecodeRequest(request, cipher);
  EXPECT_TRUE(req.ok()) << req.message();
  std::array<std::string, handoff::kReplySlots> v;
  v[handoff::kSlotUsuario] = a.usuario;
  // One extra character makes the echo differ from the request's authentication text.
  v[handoff::kSlotEcho] = a.eco_errado ? req->autenticacao + "0" : req->autenticacao;
  v[handoff::kSlotLogin] = a.login;
  v[handoff::kSlotModulo] = a.modulo;
  v[handoff::kSlotNumero] = "12";
  v[handoff::kSlotLote] = "7";
  return handoff::BuildReply(v, cipher);
}

class FakeHost : public HostTransport {
 public:
  // By default only the Secretaria window exists, the one the ZLQ run mode looks for.
  std::set<std::string, std::less<>> windows = {"TFPrincipalSecretaria"};
  // Turns the request into what comes back.
  std::function<Result<std::optional<std::string>>(std::string_view)> reply =
      [](std::string_view request) {
        return Result<std::optional<std::string>>(std::optional(AnswerRequest(request, {})));
      };
  std::vector<std::string> asked;  // classes looked up, in order
  std::string found;
  int exchanges = 0;

  // Classes are tried in the given order and the first present one wins; each try is recorded in
  // asked, so the tests can check the lookup order.
  Result<bool> FindHost(const std::vector<std::string_view>& classes) override {
    for (std::string_view c : classes) {
      asked.emplace_back(c);
      if (windows.count(c)) {
        found = std::string(c);
        return true;
      }
    }
    return false;
  }
  // The same ten-digit handle the records tests use.
  std::string HandleText() const override { return "4294967295"; }
  Result<std::optional<std::string>> Exchange(std::string_view request) override {
    ++exchanges;
    return reply(request);
  }
};

class FakeInstance : public SingleInstance {
 public:
  // While running is set, ActivateRunning succeeds and is counted, as if another editor took the
  // start.
  bool running = false;
  int activations = 0;
  int listens = 0;
  bool ActivateRunning() override {
    if (running) ++activations;
    return running;
  }
  void Listen(EditorWindow&) override { ++listens; }
};

struct Harness {
  Harness() {
    // Only a database name; no hand-off overrides, so the default secrets and wait apply.
    WriteFile(dir_ / "sis.ini", "[SIS]\r\nBANCO=CAMARA.FDB\r\n");
    // The program sits in the temp folder, and the settings are looked up next to it, as the box
    // texts below show with dir_/sis.ini.
    state.linha_comando = {dir_.path() / "tavernel-editor", "OK", "ZLQ"};
    // Prefix and NomeBanco together give the tested base, "srv/3050:/dados/CAMARA.FDB".
    ports.login.prefixo_base = [](const SettingsLocation&) { return std::string("srv/3050:/dados/"); };
    // Each tested base is recorded; admin_works decides whether the admin login is taken.
    ports.login.verifica_usu_padrao = [this](const SettingsLocation&, std::string_view base) {
      tested_bases.emplace_back(base);
      return admin_works;
    };
    ports.login.login_admin = [](const SettingsLocation&) { return LoginBanco{"ADM", "a"}; };
    ports.login.login_secretaria = [](const SettingsLocation&) { return LoginBanco{"SEC", "s"}; };
    // VISUALIZAR_DOC is recorded both when the window is made and when it runs, since some modules
    // set it only in between.
    ports.cria_janela = [this](StartupState& s) {
      visualizar_at_creation = s.VISUALIZAR_DOC;
      auto w = std::make_unique<RecordingEditorWindow>();
      w->on_run = [this, &s] {
        ++runs;
        visualizar_at_run = s.VISUALIZAR_DOC;
        usuario_at_run = s.UsuarioBanco;
      };
      window_created = true;
      return w;
    };
  }

  // Sets both command-line switches and runs the whole start, returning its exit code.
  int Run(std::string run_mode, std::string instance_switch = "OK") {
    state.linha_comando.run_mode = std::move(run_mode);
    state.linha_comando.instance_switch = std::move(instance_switch);
    return ExecutaEditor(ports, state);
  }
  void HostAnswers(HostAnswer a) {
    host.reply = [a](std::string_view request) {
      return Result<std::optional<std::string>>(std::optional(AnswerRequest(request, a)));
    };
  }
  void HostSends(std::string bytes) {
    host.reply = [bytes](std::string_view) {
      return Result<std::optional<std::string>>(std::optional(bytes));
    };
  }

  TempDir dir_;
  RecordingUi ui;
  FakeHost host;
  FakeInstance instance;
  // The login and window ports are filled in by the constructor.
  StartupPorts ports{ui, instance, host, {}, {}};
  StartupState state;
  bool window_created = false;  // the window itself ends with ExecutaEditor
  int runs = 0;
  bool admin_works = true;
  std::vector<std::string> tested_bases;
  bool visualizar_at_creation = false;
  bool visualizar_at_run = false;
  std::string usuario_at_run;
};

TEST(CommandLineTest, Positions) {
  const char* full[] = {"/opt/tav/tavernel-editor", "OK", "KORV_COMPRAS", "extra"};
  const CommandLine cl = ParseCommandLine(4, full);
  EXPECT_EQ(cl.program_path, "/opt/tav/tavernel-editor");
  // The program folder is the parent of the program path.
  EXPECT_EQ(cl.ProgramFolder(), "/opt/tav");
  EXPECT_EQ(cl.instance_switch, "OK");
  EXPECT_EQ(cl.run_mode, "KORV_COMPRAS");

  const char* relative[] = {"bin/tavernel-editor"};
  const CommandLine r = ParseCommandLine(1, relative);
  // A relative path with a folder part is made absolute against the current folder.
  EXPECT_EQ(r.program_path, std::filesystem::current_path() / "bin/tavernel-editor");
  EXPECT_EQ(r.instance_switch, "");
  EXPECT_EQ(r.run_mode, "");

  const char* bare[] = {"tavernel-editor", ""};
  // A bare name with no folder is resolved through /proc/self/exe.
  EXPECT_EQ(ParseCommandLine(2, bare).program_path, std::filesystem::read_symlink("/proc/self/exe"));
  // With no arguments at all the path stays empty.
  EXPECT_EQ(ParseCommandLine(0, bare).program_path, "");
}

// The module comes from the host's reply, not from the command line; every case runs with the run
// mode "SECRETARIA".
TEST(StartupTest, RunModeTable) {
  struct Case {
    std::string modulo;
    int exit;
    bool window;
    bool ver_at_creation;
    bool ver_at_run;
    std::string usuario;  // UsuarioBanco when the window runs
  };
  const Case cases[] = {
      {"KORV_ORCAMENTO", 0, true, false, false, ""},
      {"KORV_COMPRAS", 0, true, false, false, ""},
      {"KORV_COMPRAS_VER", 0, true, true, true, ""},
      {"ZLQ", 0, true, false, false, "ADM"},
      {"ZLQ_LOTE", 0, true, false, false, "ADM"},
      {"ZLQ_HTML", 0, true, false, false, "ADM"},
      {"ZLQ_VER", 0, true, false, true, "ADM"},
      // Refused: never accepted, compared case-sensitively, no trimming.
      {"KORV_CONTAS", kSaidaRecusada, false, false, false, ""},
      {"", kSaidaRecusada, false, false, false, ""},
      {"zlq", kSaidaRecusada, false, false, false, ""},
      {"ZLQ ", kSaidaRecusada, false, false, false, ""},
      {"KORV_COMPRAS_VERX", kSaidaRecusada, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modulo);
    Harness t;
    t.HostAnswers({.modulo = c.modulo});
    // A refused module ends with kSaidaRecusada and no window.
    EXPECT_EQ(t.Run("SECRETARIA"), c.exit);
    ASSERT_EQ(t.window_created, c.window);
    // The module name is kept in the session even when it is refused.
    EXPECT_EQ(t.state.handoff.session.SessaoModulo, c.modulo);
    if (c.window) {
      EXPECT_EQ(t.runs, 1);
      EXPECT_EQ(t.instance.listens, 1);
      EXPECT_EQ(t.visualizar_at_creation, c.ver_at_creation);
      EXPECT_EQ(t.visualizar_at_run, c.ver_at_run);
      // ZLQ modules take the admin login, since admin_works is true; KORV modules take none.
      EXPECT_EQ(t.usuario_at_run, c.usuario);
      EXPECT_EQ(t.state.titulo_aplicacao, "Editor Tavernel 3.0 - TRichView");
      EXPECT_TRUE(t.ui.messages.empty());
    } else {
      ASSERT_EQ(t.ui.messages.size(), 1u);
      const MessageRequest& m = t.ui.messages[0];
      EXPECT_EQ(m.text, "Esse módulo não tem permissão para ser executado diretamente \r\npelo seu EXE.");
      EXPECT_EQ(m.caption, "Atenção");
      EXPECT_EQ(m.icon, MsgIcon::kWarning);
      EXPECT_FALSE(m.owned);  // no window exists yet
      EXPECT_EQ(t.instance.listens, 0);
    }
  }
}

TEST(StartupTest, DefaultLoginChoice) {
  Harness h;
  h.HostAnswers({.modulo = "ZLQ_LOTE"});
  // With the admin login failing, the secretaria login is taken instead.
  h.admin_works = false;
  EXPECT_EQ(h.Run("SECRETARIA"), 0);
  EXPECT_EQ(h.state.NomeBanco, "CAMARA.FDB");
  EXPECT_EQ(h.tested_bases, std::vector<std::string>{"srv/3050:/dados/CAMARA.FDB"});
  EXPECT_EQ(h.state.UsuarioBanco, "SEC");
  EXPECT_EQ(h.state.SenhaBanco, "s");

  // Management modules never test a login.
  Harness t;
  // The KORV_COMPRAS run mode looks for this window first.
  t.host.windows = {"TFrmAlmoxarifado"};
  t.HostAnswers({.modulo = "KORV_COMPRAS"});
  EXPECT_EQ(t.Run("KORV_COMPRAS"), 0);
  EXPECT_TRUE(t.tested_bases.empty());
  EXPECT_EQ(t.state.UsuarioBanco, "");
  EXPECT_EQ(t.state.SenhaBanco, "");
}

// The run mode picks the window classes: KORV_COMPRAS tries Almoxarifado then Contas8,
// KORV_ORCAMENTO tries Orc8, and any other run mode, lowercase included, tries Secretaria; the
// lookup stops at the first one found.
TEST(StartupTest, HostWindowByCommandLineRunMode) {
  struct Case {
    std::string run_mode;
    std::set<std::string, std::less<>> windows;
    std::vector<std::string> asked;
    std::string found;
  };
  const Case cases[] = {
      {"KORV_COMPRAS", {"TFrmAlmoxarifado", "TFrmPrincipalContas8"}, {"TFrmAlmoxarifado"}, "TFrmAlmoxarifado"},
      {"KORV_COMPRAS", {"TFrmPrincipalContas8"}, {"TFrmAlmoxarifado", "TFrmPrincipalContas8"}, "TFrmPrincipalContas8"},
      {"KORV_ORCAMENTO", {"TFrmPrincipalOrc8", "TFPrincipalSecretaria"}, {"TFrmPrincipalOrc8"}, "TFrmPrincipalOrc8"},
      {"KORV_CONTAS", {"TFrmPrincipalContas8", "TFPrincipalSecretaria"}, {"TFPrincipalSecretaria"}, "TFPrincipalSecretaria"},
      {"ZLQ", {"TFPrincipalSecretaria"}, {"TFPrincipalSecretaria"}, "TFPrincipalSecretaria"},
      {"korv_compras", {"TFrmAlmoxarifado", "TFPrincipalSecretaria"}, {"TFPrincipalSecretaria"}, "TFPrincipalSecretaria"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run_mode);
    Harness t;
    t.host.windows = c.windows;
    EXPECT_EQ(t.Run(c.run_mode), 0);
    EXPECT_EQ(t.host.asked, c.asked);
    EXPECT_EQ(t.host.found, c.found);
  }
}

TEST(StartupTest, InstanceSwitch) {
  const struct {
    std::string instance_switch;
    bool activates;
  } cases[] = {{"", true}, {"OK", false}, {"ok", false}, {"oK", false}, {"OK ", true}, {"NAO", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance_switch);
    Harness t;
    t.instance.running = true;
    EXPECT_EQ(t.Run("ZLQ", c.instance_switch), 0);
    EXPECT_EQ(t.instance.activations, c.activates ? 1 : 0);
    // An activated start ends there: no exchange and no window.
    EXPECT_EQ(t.host.exchanges, c.activates ? 0 : 1);  // activated: nothing else happens
    EXPECT_EQ(!t.window_created, c.activates);
    EXPECT_TRUE(t.ui.messages.empty());
  }
  // Nothing running: any switch starts.
  Harness h;
  EXPECT_EQ(h.Run("ZLQ", ""), 0);
  EXPECT_TRUE(h.window_created);
}

// The hand-off's outcomes, each with the boxes it shows in order.
TEST(StartupTest, HandoffOutcomes) {
  const std::string refused(kMsgModuloRecusado);
  std::string long_slot = AnswerRequest(handoff::BuildRequest("1", kSecrets), {});
  // Offset of the last slot's length byte; 21 is one over its limit of 20.
  long_slot[handoff::ReplySlotOffset(handoff::kSlotLote)] = 21;  // N of the last slot is 20
  std::string non_hex = AnswerRequest(handoff::BuildRequest("1", kSecrets), {});
  // A 'Z' as the first text character of every slot: the record still decodes, yet the echo no
  // longer matches, so this shows as a wrong echo rather than an exchange error.
  for (size_t slot = 0; slot < handoff::kReplySlots; ++slot)
    non_hex[handoff::ReplySlotOffset(slot) + 1] = 'Z';

  using Setup = std::function<void(Harness&)>;
  // Each outcome with its exit code and the box texts in order; no reply shows the run mode's box
  // and then the refusal, because no module name came back.
  const struct Case {
    std::string name;
    std::string run_mode;
    Setup setup;
    int exit;
    std::vector<std::string> messages;
  } cases[] = {
      {"no host window", "ZLQ", [](Harness& t) { t.host.windows.clear(); }, kSaidaRecusada, {refused}},
      {"no reply (secretaria)", "ZLQ",
       [](Harness& t) { t.host.reply = [](auto) { return Result<std::optional<std::string>>(std::nullopt); }; },
       kSaidaRecusada, {std::string(kMsgAtualizaSecretaria), refused}},
      {"no reply (orcamento)", "KORV_ORCAMENTO",
       [](Harness& t) {
         // KORV_ORCAMENTO looks for the Orc8 window, and its no-reply box is the Orçamento one.
         t.host.windows = {"TFrmPrincipalOrc8"};
         t.host.reply = [](auto) { return Result<std::optional<std::string>>(std::nullopt); };
       },
       kSaidaRecusada, {std::string(kMsgAtualizaOrcamento), refused}},
      {"wrong echo", "ZLQ", [](Harness& t) { t.HostAnswers({.eco_errado = true}); }, kSaidaCancelada,
       {std::string(kMsgEcoDiferente)}},
      {"not logged in", "ZLQ", [](Harness& t) { t.HostAnswers({.login = "F"}); }, kSaidaCancelada,
       {std::string(kMsgUsuarioNaoLogado)}},
      {"wrong echo and F", "ZLQ", [](Harness& t) { t.HostAnswers({.login = "F", .eco_errado = true}); },
       kSaidaCancelada, {std::string(kMsgEcoDiferente)}},
      {"login state f is not F", "ZLQ", [](Harness& t) { t.HostAnswers({.login = "f"}); }, 0, {}},
      {"short reply", "ZLQ", [](Harness& t) { t.HostSends(std::string(2319, '\0')); }, kSaidaCancelada,
       {std::string(kMsgErroNaTroca)}},
      {"long reply", "ZLQ", [](Harness& t) { t.HostSends(std::string(2321, '\0')); }, kSaidaCancelada,
       {std::string(kMsgErroNaTroca)}},
      {"slot longer than N", "ZLQ", [&](Harness& t) { t.HostSends(long_slot); }, kSaidaCancelada,
       {std::string(kMsgErroNaTroca)}},
      {"non-hex slots", "ZLQ", [&](Harness& t) { t.HostSends(non_hex); }, kSaidaCancelada,
       {std::string(kMsgEcoDiferente)}},
      {"transport failure", "ZLQ",
       [](Harness& t) {
         // A transport error counts as a failed exchange: the start is cancelled, not refused.
         t.host.reply = [](auto) { return Result<std::optional<std::string>>::Error("peer of another user"); };
       },
       kSaidaCancelada, {std::string(kMsgErroNaTroca)}},
      {"bad secret override", "ZLQ",
       [](Harness& t) { WriteFile(t.dir_ / "sis.ini", "[SIS]\r\nHANDOFF_CHAVE_AUT=abc\r\n"); },
       kSaidaCancelada, {std::string(kMsgErroNaTroca)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness t;
    c.setup(t);
    EXPECT_EQ(t.Run(c.run_mode), c.exit);
    EXPECT_EQ(t.ui.texts(), c.messages);
    // A window is made only when the start exits with 0.
    EXPECT_EQ(t.window_created, c.exit == 0);
    for (const MessageRequest& m : t.ui.messages) {
      EXPECT_EQ(m.caption, "Atenção");
      EXPECT_EQ(m.icon, MsgIcon::kWarning);
    }
    // Every failed exchange leaves its reason in handoff.falha.
    if (c.exit == kSaidaCancelada && c.messages[0] == kMsgErroNaTroca) {
      EXPECT_FALSE(t.state.handoff.falha.empty());  // the reason, for the log
    }
  }
}

// Settings that cannot be read end every start before anything else, with
// a box that says which file and why, and a failed exit.
TEST(StartupTest, UnreadableSettingsEndTheStart) {
  using namespace std::string_literals;
  // UTF-16 LE is built by following each byte with a NUL; the string literal adds no terminating
  // NUL of its own.
  std::string utf16le = "\xFF\xFE";
  for (char c : "[SIS]\r\nBANCO=CAMARA.FDB\r\n"s) utf16le += {c, '\0'};
  std::string random(400, '\0');
  // Seeded, so every run gets the same bytes.
  std::mt19937 rng(7);
  for (char& c : random) c = static_cast<char>(rng());
  const struct Bad {
    std::string name;
    std::optional<std::string> bytes;  // nullopt: a folder
    std::string reason;
  } bad[] = {
      {"random bytes", random, "não é um arquivo de texto"},
      {"UTF-16 with BOM", utf16le, "UTF-16 LE"},
      {"UTF-16 without BOM", utf16le.substr(2), "UTF-16 LE"},
      {"NUL byte", "[SIS]\r\n\0BANCO=X\r\n"s, "byte nulo"},
      {"folder", std::nullopt, "é uma pasta"},
  };
  // The module names of every run mode, and a management start whose
  // KORV.INI is the broken one.
  const struct Mode {
    std::string run_mode;
    std::string modulo;
    std::string file;
  } modes[] = {{"SECRETARIA", "ZLQ", "sis.ini"},           {"SECRETARIA", "ZLQ_LOTE", "sis.ini"},
               {"SECRETARIA", "ZLQ_HTML", "sis.ini"},      {"SECRETARIA", "ZLQ_VER", "sis.ini"},
               {"KORV_ORCAMENTO", "KORV_ORCAMENTO", "sis.ini"}, {"KORV_COMPRAS", "KORV_COMPRAS", "sis.ini"},
               {"KORV_COMPRAS", "KORV_COMPRAS_VER", "KORV.INI"}};
  for (const Bad& b : bad) {
    for (const Mode& m : modes) {
      SCOPED_TRACE(b.name + " / " + m.modulo + " / " + m.file);
      Harness t;
      // Every host window exists and an editor runs, so any start that got past the settings would
      // show it.
      t.host.windows = {"TFPrincipalSecretaria", "TFrmPrincipalOrc8", "TFrmAlmoxarifado"};
      t.HostAnswers({.modulo = m.modulo});
      t.instance.running = true;  // not even a running editor is asked
      const auto path = t.dir_ / m.file;
      std::filesystem::remove(path);
      if (b.bytes) WriteFile(path, *b.bytes);
      else std::filesystem::create_directory(path);
      // An empty switch would ask the running editor.
      const int exit = t.Run(m.run_mode, "");
      EXPECT_NE(exit, 0);
      EXPECT_EQ(exit, kSaidaConfiguracao);
      EXPECT_FALSE(t.window_created);
      EXPECT_EQ(t.host.exchanges + t.instance.activations, 0);
      ASSERT_EQ(t.ui.messages.size(), 1u);
      const MessageRequest& box = t.ui.messages[0];
      EXPECT_EQ(box.icon, MsgIcon::kError);
      EXPECT_FALSE(box.owned);
      EXPECT_NE(box.text.find(path.string()), std::string::npos) << box.text;
      EXPECT_NE(box.text.find(b.reason), std::string::npos) << box.text;
    }
  }

  // Windows-1252 text with accents is settings like any other.
  Harness ok;
  // Accented Windows-1252 bytes in a value are read like any other text.
  WriteFile(ok.dir_ / "sis.ini", "[SIS]\r\nBANCO=CAMARA.FDB\r\nDocumentos_Modelo=C:\\Modelos\\Licita\xE7\xE3o\\\r\n");
  EXPECT_EQ(ok.Run("ZLQ"), 0);
  EXPECT_TRUE(ok.ui.messages.empty());
}

// A hand-off wait that is no usable number keeps its default, and says so.
TEST(StartupTest, HandoffWaitOutOfRangeIsReported) {
  // Too large, negative, overflowing, and not a plain number.
  for (const char* valor : {"40000000", "-5", "99999999999999999999", "5s"}) {
    SCOPED_TRACE(valor);
    Harness t;
    WriteFile(t.dir_ / "sis.ini", std::string("[SIS]\r\nBANCO=CAMARA.FDB\r\nHANDOFF_ESPERA_MS=") + valor + "\r\n");
    // Each value leaves the wait at its default.
    EXPECT_EQ(LoadHandoffTimeout(t.state.where()), kHandoffEsperaPadrao);
    EXPECT_EQ(t.Run("ZLQ"), 0);  // the start goes on
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].icon, MsgIcon::kWarning);
    // The box names the setting and the file, and then repeats the value.
    EXPECT_NE(t.ui.messages[0].text.find(std::string("HANDOFF_ESPERA_MS em \"") + (t.dir_ / "sis.ini").string()),
              std::string::npos)
        << t.ui.messages[0].text;
    EXPECT_NE(t.ui.messages[0].text.find(valor), std::string::npos);
  }
}

// With no host window the flags are all set, as ConcluiHandoff expects, yet the start is refused
// because no module name came back.
TEST(StartupTest, NoHostSetsAllFlags) {
  Harness h;
  h.host.windows.clear();
  EXPECT_EQ(h.Run("ZLQ"), kSaidaRecusada);
  EXPECT_TRUE(h.state.handoff.flags.RespostaRecebida);
  EXPECT_TRUE(h.state.handoff.flags.RespostaProcessada);
  EXPECT_TRUE(h.state.handoff.flags.UsuarioLiberado);
  EXPECT_EQ(h.host.exchanges, 0);
}

TEST(StartupTest, SessionIsKeptAndCut) {
  // A slot holds 120 hex digits, the cipher of 60 characters; the cipher
  // reverses the text first, so a longer name arrives as its last 60.
  const std::string long_name = std::string(127, 'M') + "ZLQ";
  Harness h;
  h.HostAnswers({.modulo = long_name, .usuario = "JOÃO"});
  // The module cut to its last 60 characters is no known name, so the start is refused, but the
  // session is kept.
  EXPECT_EQ(h.Run("ZLQ"), kSaidaRecusada);
  EXPECT_EQ(h.state.handoff.session.SessaoModulo, long_name.substr(70));
  EXPECT_EQ(h.state.handoff.session.SessaoUsuario, "JOÃO");
  EXPECT_EQ(h.state.handoff.session.SessaoNumero, "12");
  EXPECT_EQ(h.state.handoff.session.SessaoLote, "7");
}

// Whatever the host sends, start-up ends with one of the known outcomes.
TEST(StartupTest, RandomRepliesNeverCrash) {
  // Seeded, so each run sends the same 300 replies.
  std::mt19937 rng(20261213);
  const std::set<std::string> known = {std::string(kMsgEcoDiferente), std::string(kMsgErroNaTroca),
                                       std::string(kMsgUsuarioNaoLogado), std::string(kMsgModuloRecusado)};
  const std::string good = AnswerRequest(handoff::BuildRequest("4294967295", kSecrets), {});
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    // One in three is random bytes of a random length under 3000, each byte possibly overwritten;
    // the others are the good reply, with every third of them truncated.
    if (i % 3 == 0) {
      bytes.resize(rng() % 3000);
    } else {
      bytes = good;
      if (i % 3 == 2) bytes.resize(rng() % good.size());  // truncated
    }
    // The good replies get fewer than 40 random bytes overwritten.
    const size_t flips = i % 3 == 0 ? bytes.size() : rng() % 40;
    for (size_t k = 0; k < flips && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    Harness t;
    t.HostSends(bytes);
    const int exit = t.Run("ZLQ");
    // Only the three known exits, and only known box texts, whatever the bytes.
    EXPECT_TRUE(exit == 0 || exit == kSaidaCancelada || exit == kSaidaRecusada);
    for (const std::string& text : t.ui.texts()) EXPECT_TRUE(known.count(text)) << text;
  }
}

}  // namespace
}  // namespace tav
