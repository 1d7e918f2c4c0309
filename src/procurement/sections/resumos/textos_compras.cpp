/*
 * Builds text fragments for purchase documents from queries on the editor data module's vehicles,
 * and turns contract codes into their labels. Each query function parses its keys with Inteiro,
 * opens a vehicle through Abre, walks the rows into a string and closes the vehicle. Each runs
 * inside ComTextoDeErro, so a bad key or failed query returns a fixed error text instead of
 * throwing. GerarFornecedoresItens nests two more vehicles inside its supplier walk.
 * TraduzirCodigo picks a code list by type and by the client entity's state and year, then matches
 * the code against the start of each entry.
 */
#include "procurement/sections/resumos/textos_compras.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <optional>
#include <vector>

#include "common/ci_string.h"
#include "data/module/connection_setup.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"

namespace tav::secoes {

namespace {

using Params = std::initializer_list<std::pair<std::string_view, fb::Value>>;

// A key the suite pastes into its SQL text as a number. Anything else made
// the server reject the query, so it counts as a failed query here.
class ChaveInvalida : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the trimmed text into an integer key. Failure throws ChaveInvalida, which ComTextoDeErro
// turns into the calling function's error text.
int64_t Inteiro(std::string_view texto) {
  int64_t n = 0;
  if (!fb::ParseInteger(TrimView(texto), &n)) throw ChaveInvalida("não é um número: " + std::string(texto));
  return n;
}

// Closes a vehicle of the editor data module, gives it `sql` and exactly
// these parameters, and opens it.
void Abre(TdmEditor& dm, data::Dataset& ds, std::string sql, Params params) {
  // The parameters go in together with the SQL text, and dm.Abre then opens the vehicle.
  ds.SetQuery(std::move(sql), params);
  dm.Abre(ds);
}

// Runs `corpo`; any failure of its queries gives `erro` instead. A request
// to end the program is not a query failure and goes on.
template <typename Corpo>
std::string ComTextoDeErro(std::string_view erro, Corpo&& corpo) {
  // ChaveInvalida is a std::runtime_error, so a bad key also ends in the error text. Exceptions
  // not derived from std::exception pass through.
  try {
    return corpo();
  } catch (const ProgramEndRequested&) {
    throw;
  } catch (const std::exception&) {
    return std::string(erro);
  }
}

// -------------------------------------------------------------- suppliers

constexpr std::string_view kSqlFornecedores =
    "SELECT PROLIC.NUMLIC, PROLIC.CODIF, DESFOR.NOMEFOR AS NOME, PROLIC.STATUS FROM PROLIC LEFT JOIN DESFOR ON "
    "DESFOR.CODIF = PROLIC.CODIF WHERE PROLIC.NUMLIC = :NUMLIC ";
// Joins the outer WHERE on PROLIC, so it must be added before the subquery begins.
constexpr std::string_view kCondFornecedor = " AND PROLIC.CODIF = :CODIF ";
// The subquery keeps only active suppliers (STATUS 'A') whose CADPRO rows in the process sum VATO1
// above zero.
constexpr std::string_view kSqlFornecedoresCauda =
    "AND PROLIC.STATUS = 'A' AND PROLIC.CODIF IN (SELECT DISTINCT CADPRO.CODIF "
    "                                        FROM CADPRO "
    "                                        WHERE CADPRO.NUMLIC= :NUMLIC ";
constexpr std::string_view kSqlFornecedoresFim =
    "                                        GROUP BY CADPRO.CODIF "
    "                                        HAVING SUM(CAST(CADPRO.VATO1 AS FLOAT))>0) "
    "ORDER BY PROLIC.CODIF";
// Used in two places. In the supplier query it lands inside the CADPRO subquery before its GROUP
// BY. In the item query it follows the VAUN1 condition.
constexpr std::string_view kCondVencedor = " AND CADPRO.SUBEM = 1 ";

// Sums VAUN1 × QUAN1 over the supplier's won items (SUBEM = 1) with a positive unit price. The
// grouping leaves at most one row.
constexpr std::string_view kSqlTotalFornecedor =
    "SELECT (SUM(CADPRO.VAUN1 * CADPRO.QUAN1)) AS TOT FROM CADPRO LEFT JOIN DESFOR ON CADPRO.CODIF=DESFOR.CODIF "
    "LEFT JOIN CADEST ON CADPRO.CADPRO=CADEST.CADPRO WHERE CADPRO.NUMLIC= :NUMLIC AND CADPRO.CODIF = :CODIF "
    "AND CADPRO.VAUN1>0 AND CADPRO.SUBEM = 1 GROUP BY CADPRO.SUBEM, CADPRO.CODIF ORDER BY CADPRO.CODIF ";

// Lists the supplier's items with a positive unit price, ordered by ITEMP. An optional winner
// condition goes between this head and its end.
constexpr std::string_view kSqlItensFornecedor =
    "SELECT CADPRO.NUMLIC, CADPRO.CODIF, DESFOR.NOMEFOR AS NOME, CADPRO.CADPRO, CADPRO.ITEMP FROM CADPRO "
    "LEFT JOIN CADLIC ON CADLIC.NUMLIC=CADPRO.NUMLIC      LEFT JOIN DESFOR ON DESFOR.CODIF=CADPRO.CODIF      "
    "LEFT JOIN CADEST ON CADPRO.CADPRO=CADEST.CADPRO WHERE CADPRO.VAUN1 > 0 ";
constexpr std::string_view kSqlItensFornecedorFim =
    "AND CADPRO.NUMLIC = :NUMLIC AND CADPRO.CODIF = :CODIF "
    "GROUP BY CADPRO.NUMLIC, CADPRO.CODIF, DESFOR.NOMEFOR, CADPRO.CADPRO, CADPRO.ITEMP ORDER BY CADPRO.ITEMP";

// The supplier's total of won items as the texts print it: a currency value
// (4 decimals) in "#,0.00", with the amount in words when asked.
std::string ValorFornecedor(TdmEditor& dm, int64_t numlic, const fb::Value& codif, bool por_extenso) {
  // No rows, for example a supplier with no won item, give a total of 0. The vehicle is closed
  // before formatting.
  Abre(dm, dm.cdsBusca, std::string(kSqlTotalFornecedor), {{"NUMLIC", numlic}, {"CODIF", codif}});
  const double total = text::Arredonda(dm.cdsBusca.IsEmpty() ? 0.0 : Numero(dm.cdsBusca, "TOT"), 4);
  dm.cdsBusca.Close();
  std::string v = text::FormatNumber(text::kMascaraMoedaCurta, total);
  if (por_extenso) v += " (" + Extenso(total) + ")";
  return v;
}

// -------------------------------------------------------------- requests

constexpr std::string_view kSqlHabilitados =
    "SELECT PROLIC.*, DESFOR.TIPO_EMPRESA FROM PROLIC INNER JOIN DESFOR ON PROLIC.CODIF = DESFOR.CODIF "
    "WHERE NUMLIC = :NUMLIC";
constexpr std::string_view kSqlContratos =
    "select c.codigo, c.ano from contratos c inner join cadlicitacao cl on cl.nlicitacao = c.numlic "
    "where cl.numlic = :NUMLIC   and c.codif = :CODIF";
constexpr std::string_view kSqlSolicitacoes = "SELECT ID_CADORC, NUMORC FROM CADORC WHERE NUMLIC = :NUMLIC";
constexpr std::string_view kSqlObsSolicitacoes = "SELECT ID_CADORC, NUMORC, OBS FROM CADORC WHERE NUMLIC = :NUMLIC";

// "a", "a e b", "a, b e c".
std::string Enumera(const std::vector<std::string>& partes) {
  std::string t;
  for (size_t i = 0; i < partes.size(); ++i) {
    // Only the last part is preceded by " e ". An empty list gives "", and a single part stands
    // alone.
    if (i > 0) t += (i + 1 == partes.size()) ? " e " : ", ";
    t += partes[i];
  }
  return t;
}

// -------------------------------------------------------------- contract codes

struct Lista {
  std::vector<std::string_view> entradas;
  size_t prefixo = 2;  // characters compared with the code
};

// Every entry starts with its code, so comparing the first `prefixo` characters finds it: "03"
// matches "03-OBRAS".
const std::vector<std::string_view> kTipoSP = {
    "01-FORNECIMENTO DE MATERIAL", "02-FORNECIMENTO DE SERVIÇOS", "03-OBRAS", "04-LOCAÇÃO",
    "05-SERVIÇOS DE UTILIDADE PÚBLICA", "06-CONTRATO DE GESTÃO", "07-TERMO DE PARCERIA",
    "08-PARCERIA PÚBLICA PRIVADA", "09-OPERAÇÕES DE CRÉDITO", "10-CONSÓRCIOS", "11-CONCESSÃO", "12-PERMISSÂO",
    "99-OUTROS"};
const std::vector<std::string_view> kTipoMTAte2011 = {
    "01 - Bancário/Empréstimo", "02 - Compra", "03 - Cooperação Técnica", "04 - Estágio", "05 - Obra",
    "06 - Prestação de Serviço", "07 - Permuta", "08 - Cessão de Uso"};
const std::vector<std::string_view> kTipoMT = {
    "01 - Empréstimos Recebidos ou a Receber",
    "02 - Compra",
    "03 - Cooperação Técnica/Termo de Parceria",
    "04 - Estágio",
    "05 - Obra",
    "06 - Prestação de Serviço",
    "07 - Permuta",
    "08 - Cessão de Uso",
    "09 - Locação de Software",
    "10 - Dívida Pública",
    "11 - Alienação de Bens (da UG para terceiros)",
    "12 - Locação de Bens (da UG para terceiros)",
    "13 - Locaçao de Bens (de terceiros para a UG)",
    "14 - Contrato de Gestão",
    "15 - Empréstimo Concedido ou a Conceder",
    "16 - Concessão de serviços públicos",
    "17 - Cessão do direito de exploração econômica da folha de pagamento",
    "18 - Arrendamento",
    "19 - Leasing",
    "20 - Aquisições de bens financiados junto ao fornecedor",
    "21 - Contratos de risco"};
const std::vector<std::string_view> kTipoMS = {
    "01 - Obras e Serviços de Engenharia/Aquisição de Materiais ",
    "02 - Assessoria Juridica",
    "03 - Assessoria Contábil",
    "04 - Credenciamento",
    "05 - Publicidade",
    "06 - Transporte Escolar",
    "07 - Fornecimento Combustíveis",
    "08 - Fornecimento Medicamentos",
    "09 - Fornecimento Veículos",
    "10 - Fornecimento Suprimentos de Informática",
    "11 - Locação",
    "12 - Shows Artísticos",
    "99 - Outros"};
const std::vector<std::string_view> kTipoMG = {"01 - Obras e Serviços de Engenharia ",
                                               "02 - Compras e Prestação de Serviços", "03 - Locação",
                                               "04 - Concessão", "05 - Permissão"};
const std::vector<std::string_view> kTipoPR = {
    "01 - Obras e Serviços de Engenharia ", "02 - Prestação de Serviços ", "03 - Compras ", "04 - Locação ",
    "05 - Alienação de Bens ", "06 - Concessão ", "07 - Autorização ", "08 - Permissão de Uso ",
    "09 - Termo de Parceria "};
const std::vector<std::string_view> kTipoOutros = {
    "01 - Obras e Serviços de Engenharia", "02 - Prestação de Serviços", "03 - Compras", "04 - Locação",
    "05 - Alienação de Bens", "06 - Concessão", "07 - Autorização", "08 - Permissão de Uso", "09 - Convênio",
    "10 - Operações de Crédito"};
// Regime codes are one digit, hence the prefix of 1 given in ListaDoTipo.
const std::vector<std::string_view> kRegime = {"1 - Empreitada por Preço Global", "2 - Empreitada por Preço Unitário",
                                               "3 - Empreitada Integral", "4 - Tarefa", "5 - Execução Direta"};
const std::vector<std::string_view> kGarantiaMG = {"01 - Caução em Dinheiro", "02 - Título da Dívida Pública",
                                                   "03 - Seguro Garantia", "04 - Fiança Bancária",
                                                   "05 - Sem Garantia"};
// Guarantee codes outside MG are two letters, still compared over two characters.
const std::vector<std::string_view> kGarantia = {"CA - Caução em Dinheiro", "TI - Título da Dívida Pública",
                                                 "SE - Seguro Garantia", "FI - Fiança Bancária",
                                                 "SG - Sem Garantia"};
const std::vector<std::string_view> kTipoObra = {
    "01 - Aquisição de Materiais para Obras e Serviços Específicos",
    "02 - Aquisição de Materiais para Almoxarifado/Manutenção",
    "03 - Aquisição de Materiais para Central de Produção",
    "11 - Projeto",
    "12 - Fiscalização",
    "13 - Consultoria",
    "20 - Edificação",
    "30 - Pavimentação",
    "40 - Meio-fio",
    "50 - Galeria de Águas Pluviais",
    "60 - Ponte/Viaduto/Trincheira",
    "99 - Outros"};

// MEXER up to 2011 keeps the older list of Mato Grosso.
bool ExercicioAte2011(std::string_view exercicio) {
  int64_t ano = 0;
  // A year that is not a number counts as later than 2011, so the newer list applies.
  return fb::ParseInteger(TrimView(exercicio), &ano) && ano <= 2011;
}

// Expects `tipo` already trimmed and uppercased. An unknown type gives no list.
std::optional<Lista> ListaDoTipo(std::string_view tipo, const EntidadeCliente& cliente) {
  if (tipo == "TIPOCO") {
    // The state is uppercased here, and any state other than the five named gets the general list.
    const std::string uf = AsciiUpper(cliente.estado);
    if (uf == "SP") return Lista{kTipoSP};
    if (uf == "MT") return Lista{ExercicioAte2011(cliente.exercicio) ? kTipoMTAte2011 : kTipoMT};
    if (uf == "MS") return Lista{kTipoMS};
    if (uf == "MG") return Lista{kTipoMG};
    if (uf == "PR") return Lista{kTipoPR};
    return Lista{kTipoOutros};
  }
  if (tipo == "REGEXE") return Lista{kRegime, 1};
  // For guarantees the state is compared as stored, without uppercasing.
  if (tipo == "GARANT") return Lista{cliente.estado == "MG" ? kGarantiaMG : kGarantia};
  if (tipo == "TIPOCOOBRA") return Lista{kTipoObra};
  return std::nullopt;
}

// Only these two types read the client entity, so the other types run no client query.
bool PrecisaDaEntidade(std::string_view tipo) { return tipo == "TIPOCO" || tipo == "GARANT"; }

}  // namespace

std::string GerarFornecedoresItens(SecaoContexto& ctx, std::string_view numlic_texto, std::string_view codif,
                                   std::string_view valor, std::string_view lista_itens, std::string_view nome,
                                   std::string_view vencedores, std::string_view apenas_vencedores) {
  return ComTextoDeErro(kErroAoProcessar, [&] {
    TdmEditor& dm = ctx.dm;
    // A process key that is not a number turns the whole text into the error text.
    const int64_t numlic = Inteiro(numlic_texto);
    const bool um_fornecedor = !TrimView(codif).empty();
    // `vencedores` "SIM" changes the phrase to the lowest-price wording and limits each supplier's
    // items to won ones (SUBEM = 1).
    const bool so_vencidos = vencedores == "SIM";
    const std::string_view frase =
        so_vencidos ? ". Cotou o menor preço para os itens: " : ". Cotou o preço para os itens: ";
    const std::string_view cond_itens = so_vencidos ? kCondVencedor : std::string_view();

    // The order of pieces matters. The supplier condition belongs to the outer WHERE, and the
    // winner condition must fall between the tail and the end so it lands inside the subquery.
    std::string sql(kSqlFornecedores);
    if (um_fornecedor) sql += kCondFornecedor;
    sql += kSqlFornecedoresCauda;
    // `apenas_vencedores` separately limits which suppliers appear, through the subquery.
    if (apenas_vencedores == "SIM") sql += kCondVencedor;
    sql += kSqlFornecedoresFim;
    // CODIF is parsed and bound only when one supplier is asked for, so the parameters match the
    // placeholders present.
    if (um_fornecedor)
      Abre(dm, dm.cdsVer, sql, {{"NUMLIC", numlic}, {"CODIF", Inteiro(codif)}});
    else
      Abre(dm, dm.cdsVer, sql, {{"NUMLIC", numlic}});

    const std::string sql_itens =
        std::string(kSqlItensFornecedor) + std::string(cond_itens) + std::string(kSqlItensFornecedorFim);
    std::string t;
    // cdsVer holds the suppliers, while cdsBusca and cdsVerAux are reopened for each supplier. The
    // inner queries therefore never move the outer cursor.
    for (dm.cdsVer.First(); !dm.cdsVer.Eof(); dm.cdsVer.Next()) {
      const fb::Value fornecedor = dm.cdsVer.Get("CODIF");
      // "SIM" writes the name with the phrase, "NAO" the name alone, and any other value writes no
      // name.
      if (nome == "SIM")
        t += " " + Texto(dm.cdsVer, "NOME") + std::string(frase);
      else if (nome == "NAO")
        t += " " + Texto(dm.cdsVer, "NOME");

      if (valor == "SIM" || valor == "SIM_EX") {
        const std::string v = ValorFornecedor(dm, numlic, fornecedor, valor == "SIM_EX");
        // With named suppliers the total follows " .Valor Total dos Itens "; otherwise it follows
        // a single space.
        t += (nome == "SIM" ? " .Valor Total dos Itens " : " ") + v;
      }

      Abre(dm, dm.cdsVerAux, sql_itens, {{"NUMLIC", numlic}, {"CODIF", fornecedor}});
      // A supplier with no priced item gets "Nenhum" in place of its list, whether or not a list
      // was asked for.
      if (dm.cdsVerAux.IsEmpty()) {
        t += "Nenhum";
      } else if (lista_itens == "SIM") {
        // Trace: supplier ALFA with items 1 and 3 and `nome` "SIM" gives " ALFA. Cotou o preço
        // para os itens: ", then " 1", ", 3" and ".  ".
        for (dm.cdsVerAux.First(); !dm.cdsVerAux.Eof(); dm.cdsVerAux.Next())
          t += (dm.cdsVerAux.RecNo() == 1 ? " " : ", ") + Texto(dm.cdsVerAux, "ITEMP");
      }
      dm.cdsVerAux.Close();
      // Every supplier, the last included, ends with a period and two spaces.
      t += ".  ";
    }
    dm.cdsVer.Close();
    return t;
  });
}

std::string GerarFornecedoresHabilitados(SecaoContexto& ctx, std::string_view numlic, std::string_view status) {
  return ComTextoDeErro(kErroAoProcessar, [&] {
    TdmEditor& dm = ctx.dm;
    Abre(dm, dm.cdsVer, std::string(kSqlHabilitados), {{"NUMLIC", Inteiro(numlic)}});
    // A blank `status` lists every supplier. Otherwise STATUS must equal it exactly, with no
    // trimming or case folding of the argument.
    const bool todos = TrimView(status).empty();
    std::vector<std::string> nomes;
    for (dm.cdsVer.First(); !dm.cdsVer.Eof(); dm.cdsVer.Next())
      if (todos || Texto(dm.cdsVer, "STATUS") == status) nomes.push_back(Texto(dm.cdsVer, "NOME"));
    dm.cdsVer.Close();
    return Enumera(nomes);
  });
}

std::string ObterNumeroContrato(SecaoContexto& ctx, std::string_view numlic, std::string_view codif) {
  return ComTextoDeErro(kErroNumeroContrato, [&] {
    TdmEditor& dm = ctx.dm;
    // Both keys are parsed before the query. A bad one gives kErroNumeroContrato, like any failed
    // query here.
    Abre(dm, dm.cdsVer, std::string(kSqlContratos), {{"NUMLIC", Inteiro(numlic)}, {"CODIF", Inteiro(codif)}});
    std::string t;
    for (dm.cdsVer.First(); !dm.cdsVer.Eof(); dm.cdsVer.Next())
      t += "Contrato Nº " + Texto(dm.cdsVer, "CODIGO") + " Ano: " + Texto(dm.cdsVer, "ANO") + "\r";
    dm.cdsVer.Close();
    return t;
  });
}

std::string ObterSolicitacoes(SecaoContexto& ctx, std::string_view numlic) {
  return ComTextoDeErro(kErroAoProcessar, [&] {
    TdmEditor& dm = ctx.dm;
    Abre(dm, dm.cdsVer, std::string(kSqlSolicitacoes), {{"NUMLIC", Inteiro(numlic)}});
    std::string t;
    const int ultima = dm.cdsVer.RecordCount();
    for (dm.cdsVer.First(); !dm.cdsVer.Eof(); dm.cdsVer.Next()) {
      // The record whose RecNo equals RecordCount is the last, so it is joined with " e ".
      // Requests 10, 11 and 12 give "10, 11 e 12"; a single request gives "10".
      if (!t.empty()) t += dm.cdsVer.RecNo() == ultima ? " e " : ", ";
      t += TextoAparado(dm.cdsVer, "NUMORC");
    }
    dm.cdsVer.Close();
    return t;
  });
}

std::string ObterObsSolicitacoes(SecaoContexto& ctx, std::string_view numlic) {
  return ComTextoDeErro(kErroAoProcessar, [&] {
    TdmEditor& dm = ctx.dm;
    Abre(dm, dm.cdsVer, std::string(kSqlObsSolicitacoes), {{"NUMLIC", Inteiro(numlic)}});
    // Requests without a note add no empty line of their own.
    std::string t;
    for (dm.cdsVer.First(); !dm.cdsVer.Eof(); dm.cdsVer.Next()) {
      const std::string obs = TextoAparado(dm.cdsVer, "OBS");
      if (obs.empty()) continue;
      // Notes are separated by an empty line.
      if (!t.empty()) t += "\r\n\r\n";
      t += obs;
    }
    dm.cdsVer.Close();
    return t;
  });
}

EntidadeCliente LeEntidadeCliente(TdmEditor& dm) {
  // Opens the client set only when it is not already open, and leaves it open. Later calls then
  // read it without a new query.
  if (!dm.cdsCliente.Active()) dm.AbreCliente();
  // With no client row the entity stays empty, which selects the general type and guarantee lists.
  if (dm.cdsCliente.IsEmpty()) return {};
  return {Texto(dm.cdsCliente, "EST"), Texto(dm.cdsCliente, "MEXER")};
}

std::string TraduzirCodigo(std::string_view tipo, std::string_view codigo, const EntidadeCliente& cliente) {
  // The type is trimmed and uppercased before the lookup, but `codigo` is compared exactly as
  // given.
  const std::optional<Lista> lista = ListaDoTipo(AsciiUpper(TrimView(tipo)), cliente);
  if (!lista) return {};
  for (std::string_view entrada : lista->entradas)
    if (entrada.substr(0, lista->prefixo) == codigo) return std::string(entrada);
  return {};
}

std::string TraduzirCodigo(TdmEditor& dm, std::string_view tipo, std::string_view codigo) {
  // The client set is read only for types that depend on it. Other types pass an empty entity.
  const EntidadeCliente cliente =
      PrecisaDaEntidade(AsciiUpper(TrimView(tipo))) ? LeEntidadeCliente(dm) : EntidadeCliente{};
  return TraduzirCodigo(tipo, codigo, cliente);
}

std::string TextoRegistroPreco(std::string_view registro_preco) {
  // Only "S", after trimming, gives the phrase. "s" or any other value gives "".
  return TrimView(registro_preco) == "S" ? "SISTEMA DE REGISTRO DE PREÇOS" : std::string();
}

}  // namespace tav::secoes
