// The bidding commission (its list, its signature lines, its members in one
// sentence) and the signatories of a contract.
#include <exception>

#include "common/ci_string.h"
#include "data/module/connection_setup.h"
#include "procurement/sections/produtos/linhas.h"
#include "procurement/sections/produtos/produtos.h"
#include "text/text_helpers.h"

namespace tav::secoes {

using produtos::Colunas;

namespace {

// Widths of the commission list: 40+40+130+60+50+50 = 370; one width per text of the row.
const Colunas kColunasComissao = {{40}, {40}, {130}, {60}, {50}, {50}};
// Two signature cells a row, each 180 wide.
const Colunas kColunasAssinatura = {{180}, {180}};
const Colunas kColunasAssinantes = {{80}, {210}, {80}};

// Three empty lines to sign on, then the line itself (51 underscores).
constexpr std::string_view kLinhaAssinatura = "\n\n\n___________________________________________________\n";

// Every member of one commission, in the order the server returns them.
constexpr std::string_view kSqlMembros =
    "SELECT MEMBROS.CODCOMISS, MEMBROS.CODIGO, MEMBROS.CARGO, MEMBROS.NOME, MEMBROS.CPF, MEMBROS.RG, "
    "MEMBROS.ENDERECO, MEMBROS.TELEFONE FROM MEMBROS WHERE MEMBROS.CODCOMISS = :CODCOMISS";
// FIRST 1 with ORDER BY CODIGO gives the member with the lowest CODIGO.
constexpr std::string_view kSqlMembroPrincipal =
    "SELECT FIRST 1 MEMBROS.CODCOMISS, MEMBROS.CODIGO, MEMBROS.CARGO, MEMBROS.NOME, MEMBROS.CPF, MEMBROS.RG, "
    "MEMBROS.ENDERECO, MEMBROS.TELEFONE FROM MEMBROS WHERE MEMBROS.CODCOMISS = :CODCOMISS ORDER BY "
    "MEMBROS.CODIGO ";
// The contract is cast to VARCHAR(1000), matching kMaxChave; the signatories come in CODIGO order.
constexpr std::string_view kSqlAssinantes =
    "SELECT * FROM CPFCONTRATOS WHERE CONTRATO = CAST(:CONTRATO AS VARCHAR(1000)) ORDER BY CODIGO ";

// Each text replaces the tag when its generator fails: the first for the member sentence, the
// second for the principal member.
constexpr std::string_view kErroMembros = "ERRO AO PROCESSAR...";
constexpr std::string_view kErroMembroPrincipal = "Erro ao processar!";

// `texto` without its last two characters (the separator after the last
// part); every separator is plain ASCII.
void TiraSeparador(std::string& texto) { texto.resize(texto.size() >= 2 ? texto.size() - 2 : 0); }

// Runs `corpo` and turns any error but a requested end of the program into
// `erro`: the merge goes on with that text in place of the tag.
template <typename Corpo>
std::string OuErro(std::string_view erro, Corpo&& corpo) {
  // Calls `corpo` and returns its text unchanged when it succeeds.
  try {
    return corpo();
  } catch (const ProgramEndRequested&) {
    throw;
  } catch (const std::exception&) {
    // Only std::exception and its descendants become `erro`; any other thrown type propagates.
    return std::string(erro);
  }
}

}  // namespace

void GerarListaComissao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaComissao(proclic, sessao);
    data::Dataset& ds = m.cdsLicitComiss;
    // A process that is missing or has no commission writes nothing.
    if (!TemDados(m, ds)) return;
    Table tabela = produtos::TabelaLista(
        kColunasComissao, {"Portaria", "Data", "Nome", "Cargo", "CPF", "RG"}, ds, estilo,
        [](const data::Dataset& r) -> std::vector<std::string> {
          return {Texto(r, "PORTARIA"), Texto(r, "DATA"), Texto(r, "NOME"),
                  Texto(r, "CARGO"),    Texto(r, "CPF"),                  Texto(r, "RG")};
        });
    InsereTabela(ctx, std::move(tabela), estilo);
  });
}

void GerarAssinaturaComissao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                             bool com_documentos, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaComissao(proclic, sessao);
    data::Dataset& ds = m.cdsLicitComiss;
    if (!TemDados(m, ds)) return;
    // Two members a row; an odd member out has the row to itself.
    const auto linhas = static_cast<size_t>(text::Arredonda(ds.RecordCount() / 2.0, 0));
    Table tabela = produtos::NovaTabela(linhas, kColunasAssinatura);
    size_t n = 0;
    // `n` counts the written members from 0. The n/2 < linhas guard stops before a row the table
    // does not have.
    for (ds.First(); !ds.Eof() && n / 2 < linhas; ds.Next(), ++n) {
      std::string texto = std::string(kLinhaAssinatura) + Texto(ds, "NOME") + "\n";
      if (com_documentos) {
        texto += "CPF.: " + Texto(ds, "CPF") + "\n" + "RG.: " + Texto(ds, "RG") + "\n" + "Cargo: " +
                 Texto(ds, "CARGO") + "\n" + "PORTARIA: " + Texto(ds, "PORTARIA") + " DE " +
                 Texto(ds, "DATA");
      } else {
        texto += "Cargo: " + Texto(ds, "CARGO");
      }
      // Member n goes to row n/2 and column n%2, so members 0 and 1 share row 0.
      AddCellText(tabela, n / 2, n % 2, texto, estilo, kParaLeft);
    }
    InsereTabela(ctx, std::move(tabela), estilo);
  });
}

// Each part is written only when its flag is exactly "SIM". Every part ends with ", " (the role
// part with ": "), and TiraSeparador drops the last two characters before the join.
std::string GerarMembrosComissao(SecaoContexto& ctx, int codcomiss, std::string_view cargo, std::string_view cpf,
                                 std::string_view rg, std::string_view nome) {
  return OuErro(kErroMembros, [&] {
    std::string texto;
    produtos::ComConsulta(ctx.dm, ctx.dm.cdsVer, std::string(kSqlMembros), {{"CODCOMISS", codcomiss}},
                          [&](data::Dataset& ds) {
                            // Counted once before the loop, for spotting the last two members.
                            const int membros = ds.RecordCount();
                            for (ds.First(); !ds.Eof(); ds.Next()) {
                              if (cargo == "SIM") texto += Texto(ds, "CARGO") + ": ";
                              if (nome == "SIM") texto += Texto(ds, "NOME") + ", ";
                              if (cpf == "SIM") texto += "CPF: " + Texto(ds, "CPF") + ", ";
                              if (rg == "SIM") texto += "RG: " + Texto(ds, "RG") + ", ";
                              // Checks the whole text so far, so only the case where no flag is
                              // "SIM" skips. In that case no separator is added and the result is
                              // "".
                              if (TrimView(texto).empty()) continue;
                              TiraSeparador(texto);
                              // The last two members are joined by " e ".
                              texto += ds.RecNo() + 1 == membros ? " e " : "; ";
                            }
                          });
    // Drops the join left after the last member, the "; " in the example above. An empty text
    // stays empty.
    TiraSeparador(texto);
    return texto;
  });
}

std::string ObterMembroPrincipal(SecaoContexto& ctx, int codcomiss) {
  return OuErro(kErroMembroPrincipal, [&] {
    std::string nome;
    produtos::ComConsulta(ctx.dm, ctx.dm.cdsVer, std::string(kSqlMembroPrincipal), {{"CODCOMISS", codcomiss}},
                          [&](data::Dataset& ds) {
                            // Gives "" when the commission has no members.
                            if (!ds.IsEmpty()) nome = Texto(ds, "NOME");
                          });
    return nome;
  });
}

void GerarCpfAssinantes(SecaoContexto& ctx, std::string_view contrato, int estilo) {
  // A blank contract, or one longer than any key, writes nothing and runs no query.
  if (TrimView(contrato).empty() || contrato.size() > produtos::kMaxChave) return;
  produtos::ComConsulta(ctx.dm, ctx.dm.cdsAux, std::string(kSqlAssinantes), {{"CONTRATO", std::string(contrato)}},
                        [&](data::Dataset& ds) {
                          if (ds.IsEmpty()) return;
                          Table tabela = produtos::TabelaLista(
                              kColunasAssinantes, {"CPF", "Nome", "Tipo"}, ds, estilo,
                              [](const data::Dataset& r) -> std::vector<std::string> {
                                // A TIPOASSINATURA of "E" shows "Entidade"; any other value, blank
                                // included, shows "Fornecedor".
                                return {Texto(r, "CPF"), Texto(r, "NOME"),
                                        Texto(r, "TIPOASSINATURA") == "E" ? "Entidade" : "Fornecedor"};
                              });
                          InsereTabela(ctx, std::move(tabela), estilo);
                        });
}

}  // namespace tav::secoes
