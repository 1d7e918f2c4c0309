/*
 * Tests the fixed-size hand-off records: the request built from a handle and the secrets, the
 * reply of twenty slots, its decoding into a host session, the checks on echo and login state, the
 * outcome chosen from the hand-off flags, and the loading of the secrets from sis.ini. Records are
 * built and decoded with one cipher keyed by the exchange key, so each slot's text can be compared
 * with that cipher's hex of the value put in. Every slot is one length byte followed by its text,
 * and slots start 121 bytes apart.
 */
#include <gtest/gtest.h>

#include "startup/handoff_checks.h"
#include "startup/handoff_records.h"
#include "support/test_support.h"

namespace tav::handoff {
namespace {

using test::TempDir;
using test::WriteFile;

// Default secrets, with no sis.ini overrides; the builders and the exchange-key cipher below are
// all keyed from them.
const HandoffSecrets kSecrets;

// The length byte is read as unsigned so that values above 127, such as the 200 and 250 written by
// the tests below, stay positive.
size_t SlotLength(const std::string& record, size_t offset) {
  return static_cast<unsigned char>(record[offset]);
}

// Only as many characters as the length byte says are taken; the rest of the slot's room is
// ignored.
std::string SlotText(const std::string& record, size_t offset) {
  return record.substr(offset + 1, SlotLength(record, offset));
}

TEST(RequestTest, LayoutOfTheRecord) {
  const std::string handle = "4294967295";  // ten digits
  const std::string request = BuildRequest(handle, kSecrets);
  // Three slots of 121 bytes: 3 × 121 = 363.
  ASSERT_EQ(request.size(), 363u);

  const TEvCriptografa exchange(kSecrets.chave_autentica);
  EXPECT_EQ(SlotText(request, 0), exchange.TextToCriptoHex(handle));
  // Ten characters become 20 hex digits, two per character.
  EXPECT_EQ(SlotLength(request, 0), 20u);
  EXPECT_EQ(SlotText(request, 121), exchange.TextToCriptoHex(kSecrets.autenticacao + handle));
  // 56 digits are 28 characters: the 18 of the default authentication text plus the ten-digit
  // handle.
  EXPECT_EQ(SlotLength(request, 121), 56u);
  // The third slot of a request carries nothing.
  EXPECT_EQ(SlotLength(request, 242), 0u);
  // The exchange key, not the cipher's default key.
  EXPECT_NE(SlotText(request, 0), TEvCriptografa(kSecrets.chave).TextToCriptoHex(handle));

  // Decoding with the same exchange-key cipher gives back both texts whole.
  const auto decoded = DecodeRequest(request, exchange);
  ASSERT_TRUE(decoded.ok()) << decoded.message();
  EXPECT_EQ(decoded->handle, handle);
  EXPECT_EQ(decoded->autenticacao, kSecrets.autenticacao + handle);
}

TEST(RequestTest, LongTextsAreCutToTheSlot) {
  // 70 characters would need 140 hex digits, more than the 120 a slot holds.
  const std::string handle(70, '7');
  const std::string request = BuildRequest(handle, kSecrets);
  EXPECT_EQ(SlotLength(request, 0), 120u);
  // The second slot, authentication text plus this handle, is longer still and is cut the same
  // way.
  EXPECT_EQ(SlotLength(request, 121), 120u);
  EXPECT_EQ(SlotLength(request, 242), 0u);
}

// Each slot gets its own "v" plus index, so a value read from the wrong slot shows up; the login
// slot gets "T" so that verification lets it through.
std::array<std::string, kReplySlots> SampleValues() {
  std::array<std::string, kReplySlots> v;
  for (size_t i = 0; i < kReplySlots; ++i) v[i] = "v" + std::to_string(i);
  v[kSlotLogin] = "T";
  return v;
}

TEST(ReplyTest, SlotsSitAtTheirOffsets) {
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  const auto values = SampleValues();
  const std::string reply = BuildReply(values, cipher);
  // Nineteen slots of 121 bytes plus a last one of 21 (length byte and 20 digits): 19 × 121 + 21 =
  // 2320.
  ASSERT_EQ(reply.size(), 2320u);
  const size_t offsets[kReplySlots] = {0,    121,  242,  363,  484,  605,  726,
                                       847,  968,  1089, 1210, 1331, 1452, 1573,
                                       1694, 1815, 1936, 2057, 2178, 2299};
  for (size_t i = 0; i < kReplySlots; ++i)
    EXPECT_EQ(SlotText(reply, offsets[i]), cipher.TextToCriptoHex(values[i])) << "slot " << i;
}

TEST(ReplyTest, DecodesIntoTheSession) {
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  auto values = SampleValues();
  // A name with a non-ASCII character checks that such bytes survive the cipher and the slot.
  values[kSlotUsuario] = "João";
  std::string record = BuildReply(values, cipher);
  // Slot 8 starts at 8 × 121 = 968; 250 is over the limit that makes slot 7 fail in
  // MalformedRecordsAreRefused, so success here shows the limit is checked only on slots that are
  // read.
  record[968] = static_cast<char>(250);  // slot 8 is never read

  const auto reply = DecodeReply(record, cipher);
  ASSERT_TRUE(reply.ok()) << reply.message();
  const HostSession& s = reply->session;
  // Session fields with the slot each comes from; slots 6 and 7 go to the reply's echo and login
  // state, not to the session.
  const std::pair<const std::string*, size_t> fields[] = {
      {&s.SessaoUsuario, 2},    {&s.SessaoPainel, 5},  {&s.SessaoAno, 9},
      {&s.SessaoEmpresa, 10},   {&s.SessaoEntidade, 11}, {&s.SessaoModulo, 14},
      {&s.SessaoTipo, 15},      {&s.SessaoExercicio, 16}, {&s.SessaoNumero, 17},
      {&s.SessaoTexto, 18},     {&s.SessaoLote, 19},   {&reply->eco, 6},
      {&reply->situacao_login, 7}};
  for (const auto& [field, slot] : fields) EXPECT_EQ(*field, values[slot]) << "slot " << slot;
  // The remaining read slots fill ValoresHost in this order; slot 8 lands nowhere.
  const size_t host_slots[] = {0, 1, 3, 4, 12, 13};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.ValoresHost[i], values[host_slots[i]]);
}

TEST(ReplyTest, LongValuesKeepWhatFitsTheSlot) {
  // A slot carries hex, two digits per character: 120 digits hold 60
  // characters (20 hold 10). The cipher reverses the text, so the cut keeps
  // its end.
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  auto values = SampleValues();
  std::string module;
  // 130 letters, A to Z repeated, twice the 60 characters a 120-digit slot holds and more.
  for (int i = 0; i < 130; ++i) module += static_cast<char>('A' + i % 26);
  values[kSlotModulo] = module;
  values[kSlotLote] = "12345678901234";
  const auto reply = DecodeReply(BuildReply(values, cipher), cipher);
  ASSERT_TRUE(reply.ok());
  // Of 130 characters the last 60 are kept, starting at index 70.
  EXPECT_EQ(reply->session.SessaoModulo, module.substr(130 - 60));
  // The last slot holds 20 digits, ten characters: of the 14 given, the last ten remain.
  EXPECT_EQ(reply->session.SessaoLote, "5678901234");
}

TEST(ReplyTest, MalformedRecordsAreRefused) {
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  const std::string good = BuildReply(SampleValues(), cipher);
  struct Case {
    const char* name;
    std::string record;
  };
  std::string long_slot7 = good;
  // Slot 7's length byte set to 121, one over the 120 a slot may carry.
  long_slot7[847] = static_cast<char>(121);
  std::string long_slot19 = good;
  // The last slot's length byte set to 21, one over its limit of 20.
  long_slot19[2299] = static_cast<char>(21);
  const Case cases[] = {{"empty", ""},
                        {"short", good.substr(0, 2319)},
                        {"long", good + "x"},
                        {"request_sized", std::string(363, '\0')},
                        {"slot7_over_120", long_slot7},
                        {"slot19_over_20", long_slot19}};
  for (const auto& c : cases) {
    const auto reply = DecodeReply(c.record, cipher);
    EXPECT_FALSE(reply.ok()) << c.name;
    EXPECT_FALSE(reply.message().empty()) << c.name;
  }
  std::string full_slot19 = good;
  full_slot19[2299] = static_cast<char>(20);
  // Exactly 20 is the limit itself and is accepted.
  EXPECT_TRUE(DecodeReply(full_slot19, cipher).ok());

  // A request one byte short of 363 is refused.
  EXPECT_FALSE(DecodeRequest(std::string(362, '\0'), cipher).ok());
  std::string bad_request = BuildRequest("1", kSecrets);
  // The second slot's length byte set to 200, over 120.
  bad_request[121] = static_cast<char>(200);
  EXPECT_FALSE(DecodeRequest(bad_request, cipher).ok());
}

// The echo must equal the authentication text plus the request's handle; only a login state of
// exactly "F" refuses, while "f" and empty pass, and a wrong echo is reported even when the login
// state is also "F".
TEST(VerificaRespostaTest, EchoThenLoginState) {
  const TEvCriptografa cipher(kSecrets.chave_autentica);
  const std::string handle = "123456";
  const std::string request = BuildRequest(handle, kSecrets);
  const std::string echo = kSecrets.autenticacao + handle;
  const struct {
    std::string eco;
    std::string login;
    bool liberado;
    std::string_view mensagem;
  } cases[] = {
      {echo, "T", true, ""},
      {echo, "", true, ""},
      {echo, "f", true, ""},
      {echo, "F", false, kMsgUsuarioNaoLogado},
      {echo + "9", "T", false, kMsgEcoDiferente},
      {"", "F", false, kMsgEcoDiferente},
  };
  for (const auto& c : cases) {
    auto values = SampleValues();
    values[kSlotEcho] = c.eco;
    values[kSlotLogin] = c.login;
    const auto reply = DecodeReply(BuildReply(values, cipher), cipher);
    ASSERT_TRUE(reply.ok());
    const ReplyVerdict v = VerificaResposta(*reply, request, cipher);
    EXPECT_EQ(v.usuario_liberado, c.liberado) << c.eco << "/" << c.login;
    EXPECT_EQ(v.mensagem, c.mensagem) << c.eco << "/" << c.login;
  }
  // A host that deciphers with another key cannot echo the request.
  const TEvCriptografa other("ZZZZ");
  auto values = SampleValues();
  values[kSlotEcho] = echo;
  const auto forged = DecodeReply(BuildReply(values, other), cipher);
  ASSERT_TRUE(forged.ok());
  EXPECT_EQ(VerificaResposta(*forged, request, cipher).mensagem, kMsgEcoDiferente);
}

// With no reply (all flags clear) the start still goes on, and the box depends on the run mode:
// KORV_ORCAMENTO gets its own, any other, empty included, gets the Secretaria one; with the second
// flag set, the third decides.
TEST(ConcluiHandoffTest, OutcomeByFlags) {
  const struct {
    HandoffFlags flags;
    const char* run_mode;
    bool liberado;
    std::string_view mensagem;
  } cases[] = {
      {{true, true, true}, "ZLQ", true, ""},  // no host window: all set
      {{true, true, false}, "ZLQ", false, ""},
      {{true, false, false}, "ZLQ", true, ""},
      {{false, false, false}, "KORV_ORCAMENTO", true, kMsgAtualizaOrcamento},
      {{false, false, false}, "KORV_COMPRAS", true, kMsgAtualizaSecretaria},
      {{false, false, false}, "", true, kMsgAtualizaSecretaria},
  };
  for (const auto& c : cases) {
    const HandoffOutcome o = ConcluiHandoff(c.flags, c.run_mode);
    EXPECT_EQ(o.liberado, c.liberado) << c.run_mode;
    EXPECT_EQ(o.mensagem, c.mensagem) << c.run_mode;
  }
  // A failed exchange always refuses, with the exchange-error box.
  EXPECT_FALSE(FalhaNoHandoff().liberado);
  EXPECT_EQ(FalhaNoHandoff().mensagem, kMsgErroNaTroca);
}

TEST(HandoffSecretsTest, DefaultsAndOverrides) {
  TempDir dir;
  const SettingsLocation where{dir.path()};
  auto secrets = LoadHandoffSecrets(where);
  ASSERT_TRUE(secrets.ok());
  // Without sis.ini the defaults hold: two keys of four characters and an authentication text of
  // 18.
  EXPECT_EQ(secrets->chave.size(), 4u);
  EXPECT_EQ(secrets->chave_autentica.size(), 4u);
  EXPECT_EQ(secrets->autenticacao.size(), 18u);

  // An empty HANDOFF_CHAVE keeps its default; the accented bytes of the key are Windows-1252 and
  // are read as "ção", four characters like the default.
  WriteFile(dir / "sis.ini",
            "[SIS]\r\nHANDOFF_CHAVE=\r\nHANDOFF_CHAVE_AUT=\xE7\xE3o1\r\n"
            "HANDOFF_AUTENTICACAO=abcdefghijklmnopqr\r\n");
  secrets = LoadHandoffSecrets(where);
  ASSERT_TRUE(secrets.ok()) << secrets.message();
  EXPECT_EQ(secrets->chave, HandoffSecrets{}.chave);
  EXPECT_EQ(secrets->chave_autentica, "ção1");
  EXPECT_EQ(secrets->autenticacao, "abcdefghijklmnopqr");

  // A key the loader refuses; the error names the setting but never repeats its value.
  WriteFile(dir / "sis.ini", "[SIS]\r\nHANDOFF_CHAVE_AUT=secret5\r\n");
  secrets = LoadHandoffSecrets(where);
  ASSERT_FALSE(secrets.ok());
  EXPECT_NE(secrets.message().find("HANDOFF_CHAVE_AUT"), std::string::npos);
  EXPECT_EQ(secrets.message().find("secret5"), std::string::npos);
}

}  // namespace
}  // namespace tav::handoff
