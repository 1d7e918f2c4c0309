/*
 * Turns a server error message into the suite's error boxes. TraduzErroBanco upper-cases the text,
 * tests it against each known pattern in turn, and shows one box per match. Constraint names are
 * cut out of the original message with ExtraiNomeRestricao. For a maintenance-lock message it
 * opens a separate connection to the management database through LeBloqueio to read who locked it;
 * when that read fails, the generic box is shown instead.
 */
#include "data/module/erro_banco.h"

#include <optional>

#include "common/ci_string.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/ini_file.h"
#include "data/module/connection_setup.h"
#include "data/module/database_logins.h"

namespace tav {

namespace {

constexpr std::string_view kCaption = "Erro";

void Box(Ui& ui, std::string text) {
  ui.ShowMessage({std::string(kCaption), std::move(text), MsgIcon::kError, MsgButtons::kOk, true});
}

// 1-based position of `pattern` in `text`, 0 when absent.
int Pos(std::string_view pattern, std::string_view text) {
  const size_t at = text.find(pattern);
  // Example: "FK_" in "X FK_A" sits at index 2, so Pos returns 3, the 1-based position that
  // ExtraiNomeRestricao expects.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

struct Bloqueio {
  std::string banco;
  std::string nome;
  std::string msg;
};

// The maintenance-lock columns of the management database named in the
// settings; nullopt when anything on the way fails.
std::optional<Bloqueio> LeBloqueio(const SettingsLocation& where) {
  try {
    const IniFile korv(KorvIniPath(where));
    const std::string ano = korv.ReadString("KORV", "Ano");
    const std::string dll = korv.ReadString("KORV", "DLL");
    // An empty DLL setting falls back to fbclient.dll. An unresolved library makes the lock
    // unreadable, so the caller shows the generic box.
    const Result<std::string> library = ResolveClientLibrary(where, dll.empty() ? "fbclient.dll" : dll);
    if (!library.ok()) return std::nullopt;
    const DatabaseLogin login = LoadDatabaseLogins(where).bloqueio;
    fb::ConnectionSettings settings;
    settings.database = PrefixoBaseSis(where) + "KORV" + ano + ".FDB";
    settings.user = login.user;
    settings.password = login.password;
    settings.charset = "WIN1252";
    settings.dialect = 3;
    settings.client_library = library.value();
    fb::Connection connection;
    connection.Open(settings);
    Bloqueio b;
    {
      fb::Statement query(connection, "SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
      query.Open();
      // With no CADCLI row the three fields stay empty, so banco is not "S" and the caller shows
      // the raw message.
      if (query.Fetch()) {
        b.banco = query[0].AsString();
        b.nome = query[1].AsString();
        b.msg = query[2].AsString();
      }
      query.Close();
    }
    connection.Close();
    return b;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::string ExtraiNomeRestricao(int posicao, std::string_view mensagem) {
  std::string out = "\"";
  // Example: posicao 3 in the message x FK_A" y starts copying at index 2 and stops after the
  // quote, giving "FK_A"; posicao 0 starts at index 0.
  size_t i = posicao < 1 ? 0 : static_cast<size_t>(posicao - 1);
  for (; i < mensagem.size(); ++i) {
    out += mensagem[i];
    if (mensagem[i] == '"') break;
  }
  return out;
}

bool TraduzErroBanco(Ui& ui, const SettingsLocation& where, std::string_view mensagem) {
  try {
    const std::string u = AsciiUpper(mensagem);
    bool shown = false;
    bool lock_failed = false;
    // Pos runs on the upper-cased copy, but the position is applied to the original message; this
    // works because upper-casing only a..z keeps every byte where it was.
    if (const int at = Pos("VALOR_MENOR_ANULADO", u); at > 0) {
      Box(ui,
          "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir "
          "uma anulação! \rA Operação será cancelada.\r\r Checagem:" +
              ExtraiNomeRestricao(at, mensagem));
      shown = true;
    }
    if (const int at = Pos("FK_", u); at > 0) {
      Box(ui,
          "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
          "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:" +
              ExtraiNomeRestricao(at, mensagem));
      shown = true;
    }
    if (Pos("UNIQUE INDEX", u) > 0 || Pos("PK_", u) > 0) {
      // This box appends U, the upper-cased message, not the original text.
      Box(ui, "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r" + u);
      shown = true;
    }
    if (Pos("MUST HAVE A VALUE", u) > 0) {
      Box(ui, "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
      shown = true;
    }
    if (Pos("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!", u) > 0 || Pos("FALHA CATASTRóFICA", u) > 0) {
      if (const std::optional<Bloqueio> b = LeBloqueio(where)) {
        if (b->banco == "S") {
          Box(ui,
              "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação "
              "será cancelada.\r\rUsuário responsável pelo bloqueio: " +
                  b->nome + "\rMensagem do usuário: " + b->msg + "\r\rErro:" + std::string(mensagem));
        } else {
          Box(ui, std::string(mensagem));
        }
        shown = true;
      } else {
        lock_failed = true;
      }
    }
    // lock_failed forces the generic box even when an earlier check has already shown one.
    if (!shown || lock_failed) Box(ui, "Ocorreram Problemas...\r" + std::string(mensagem));
  } catch (...) {
    // The caller is already handling a database error; a failing box must
    // not replace it.
  }
  return true;
}

}  // namespace tav
