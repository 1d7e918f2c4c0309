/*
 * Builds and runs the document search, keeps its result rows both in query order and in the grid's
 * title-click order, and copies a found document's text into the row being edited. MontaBusca
 * turns the user's filters into SQL text plus named parameters, and FiltroPalavras adds one
 * escaped LIKE condition per summary word. Pesquisar runs that query, fills carregadas_ and calls
 * Ordena, which rebuilds linhas_ from carregadas_ under the current column and direction.
 * ClicaTitulo changes that column or direction and reorders, and PodeVisualizar checks linhas_ at
 * atual_. ImportaDocumento reopens the model dataset on the chosen record and puts back its
 * previous command text whether the copy succeeds or throws.
 */
#include "windows/localizar.h"

#include <algorithm>

#include "common/ci_string.h"
#include "data/dataset/compare.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "text/text_helpers.h"

namespace tav::windows {
namespace {

// The DOC column counts each document's WQ_RTF records whose TEXTO_RTF is not null, and
// PodeVisualizar refuses rows where it is 0. The WHERE clause is left open so MontaBusca can
// append its conditions before kOrder.
constexpr std::string_view kSelect =
    "SELECT A.COD_EMP_DOC, A.ANO_DOC, A.NUMERO_DOC, A.DATA_DOC, A.TIPO_DOC, P.TITULO, A.EMENTA_DOC,"
    "        (SELECT COUNT(*)         FROM WQ_RTF W         WHERE (NOT W.TEXTO_RTF IS NULL) AND"
    "               (W.COD_EMP_RTF = A.COD_EMP_DOC) AND               (W.TIPO_RTF = TIPO_DOC) AND"
    "               (W.NUMERO_RTF = NUMERO_DOC) AND               (W.ANO_RTF = ANO_DOC)) AS DOC"
    " FROM WQ_DOC A INNER JOIN WQ_PARAMETROS P ON P.COD_EMP_PAR = A.COD_EMP_DOC AND P.CODIGO = A.TIPO_DOC"
    " where A.COD_EMP_DOC = :EMPRESA  and A.STATUS_DOC = 'S' ";
// Newest first, by year then number, both descending. carregadas_ keeps this order, and linhas_
// shows it until a title is clicked.
constexpr std::string_view kOrder = " order by A.ANO_DOC DESC, A.NUMERO_DOC DESC";

// Backslash escapes LIKE's wildcards and itself; the character is written
// into the SQL text, never taken from the user.
constexpr char kEscape = '\\';

// Values are cast to a text this long: a parameter compared with a column is
// otherwise described as that column, and a longer value then fails on the
// server instead of simply not matching. A longer value cannot occur in the
// short columns searched here, so its condition is plainly false.
constexpr size_t kMaxTexto = 1000;
// Closing text of every bounded cast, " AS VARCHAR(1000))", which is appended right after the
// parameter name.
const std::string kCastFim = " AS VARCHAR(" + std::to_string(kMaxTexto) + "))";

// Puts the backslash before each %, _ and backslash, so "50%_a" becomes "50\%\_a" and LIKE ...
// ESCAPE matches those characters literally.
std::string EscapaLike(std::string_view term) {
  std::string out;
  for (char c : term) {
    if (c == '%' || c == '_' || c == kEscape) out += kEscape;
    out += c;
  }
  return out;
}

// Reads a numeric column as int, takes NULL as 0 and narrows the 64-bit value.
int Inteiro(const fb::Value& v) { return v.is_null() ? 0 : static_cast<int>(v.AsInt64()); }

}  // namespace

// Every ';'-separated piece becomes one condition, empty pieces included. For example, "casa;;rua"
// gives three conditions, and the empty middle term gives the pattern "%%", which matches any
// non-null summary.
SqlCondition FiltroPalavras(std::string_view column, std::string_view words, std::string_view prefix) {
  SqlCondition out;
  size_t start = 0;
  int n = 0;
  while (true) {
    const size_t semi = words.find(';', start);
    // semi - start is the piece's length; for the last piece npos takes the rest of words.
    const std::string_view raw = words.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    const std::string term = text::MaiusculasAcentos(AsciiUpper(TrimView(raw)));
    // n advances for every piece, even one that becomes (1 = 0), so the nth piece always binds
    // prefix plus n, for example PALAVRA0 and PALAVRA1.
    const std::string name = std::string(prefix) + std::to_string(n++);
    const std::string pattern = "%" + EscapaLike(term) + "%";
    if (!out.sql.empty()) out.sql += " AND";
    // The length checked is the pattern's, with its two % and its escapes, because that is the
    // value cast. A longer pattern could not fit the cast, so the term becomes false and binds no
    // parameter.
    if (pattern.size() > kMaxTexto) {
      out.sql += " (1 = 0)";
    } else {
      // Only the column is upper-cased in SQL. The term was already upper-cased in C++ before
      // escaping, so the backslashes it gained are not affected.
      out.sql += " (Upper(" + std::string(column) + ") LIKE CAST(:" + name + kCastFim + " ESCAPE '" + kEscape + "')";
      out.params.emplace_back(name, fb::Value(pattern));
    }
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return out;
}

MontagemBusca MontaBusca(const FiltroBusca& f, int empresa) {
  MontagemBusca m;
  if (TrimView(f.tipo_texto).empty()) {
    m.mensagem = "Selecione o Tipo de Documento!";
    return m;
  }
  ConsultaBusca c;
  std::string filtro;
  if (f.tipo_texto != kTodos) {
    filtro += "  and A.TIPO_DOC = :TIPO";
    c.params.emplace_back("TIPO", fb::Value(f.tipo_valor));
  }
  if (!TrimView(f.exercicio).empty()) {
    // A year longer than kMaxTexto could not fit the cast, so it becomes a false condition and no
    // ANO parameter is bound.
    if (f.exercicio.size() > kMaxTexto) {
      filtro += " AND 1 = 0";
    } else {
      filtro += " AND A.ANO_DOC = CAST(:ANO" + kCastFim;
      c.params.emplace_back("ANO", fb::Value(f.exercicio));
    }
  }
  if (!TrimView(f.numero).empty()) {
    filtro += " AND A.NUMERO_DOC = :NUMERO";
    c.params.emplace_back("NUMERO", fb::Value(f.numero));
  }
  if (!TrimView(f.palavras).empty()) {
    // The word conditions use PALAVRA0, PALAVRA1 and so on, which never collide with EMPRESA,
    // TIPO, ANO or NUMERO.
    SqlCondition p = FiltroPalavras("A.EMENTA_DOC", f.palavras);
    filtro += " AND " + p.sql;
    for (auto& param : p.params) c.params.push_back(std::move(param));
  }
  if (TrimView(filtro).empty()) {
    m.mensagem = "Use pelo menos um filtro para efetuar a pesquisa!";
    return m;
  }
  c.sql = std::string(kSelect) + filtro + std::string(kOrder);
  // EMPRESA is put first in the list. Pesquisar binds by name, so the position does not change the
  // binding.
  c.params.emplace(c.params.begin(), "EMPRESA", fb::Value(empresa));
  m.consulta = std::move(c);
  return m;
}

// A value outside the listed cases falls through the switch and gets an empty name.
std::string_view NomeCampo(Coluna c) {
  switch (c) {
    case Coluna::kAno: return "ANO_DOC";
    case Coluna::kNumero: return "NUMERO_DOC";
    case Coluna::kData: return "DATA_DOC";
    case Coluna::kTitulo: return "TITULO";
    case Coluna::kEmenta: return "EMENTA_DOC";
  }
  return "";
}

std::string_view TituloColuna(Coluna c) {
  switch (c) {
    case Coluna::kAno: return "Exercício";
    case Coluna::kNumero: return "Número";
    case Coluna::kData: return "Data";
    case Coluna::kTitulo: return " Tipo Documento";
    case Coluna::kEmenta: return "Ementa / 1° Paragrafo";
  }
  return "";
}

std::string TextoRegistros(int count) {
  // Zero and negative counts both give the "Nenhum" text.
  if (count <= 0) return " Nenhum Registros";
  return " " + std::to_string(count) + " Registros";
}

// Any odd record_number takes the darker stripe; a negative odd number leaves remainder -1, which
// is non-zero, so it counts as odd too.
Rgb CorFundoLinha(int record_number, bool selected, bool focused) {
  if (selected || focused) return {146, 201, 201};
  return record_number % 2 != 0 ? Rgb{215, 232, 227} : Rgb{245, 250, 248};
}

// Only the selection colour differs from the search grid. The striping is taken from
// CorFundoLinha.
Rgb CorFundoLinhaTipos(int record_number, bool selected, bool focused) {
  if (selected || focused) return {83, 166, 167};
  return CorFundoLinha(record_number, false, false);
}

int Localizar::CarregaTipos(std::string_view sessao_tipo) {
  tipos_.clear();
  tipos_.push_back({std::string(kTodos), "0"});
  fb::Statement s(connection_, "SELECT CODIGO, TITULO FROM WQ_PARAMETROS ORDER BY TITULO");
  s.Open();
  while (s.Fetch()) tipos_.push_back({s[1].AsString(), s[0].AsString()});
  for (size_t i = 0; i < tipos_.size(); ++i)
    if (tipos_[i].valor == sessao_tipo) return static_cast<int>(i);
  return 0;
}

// Rows are fetched into a local vector and moved into carregadas_ only after the whole fetch
// succeeds. A database error therefore leaves carregadas_, linhas_ and atual_ as they were.
bool Localizar::Pesquisar(const FiltroBusca& filtro) {
  const MontagemBusca m = MontaBusca(filtro, empresa_);
  if (!m.consulta) {
    ui_.ShowMessage({"Informação", m.mensagem, MsgIcon::kInformation, MsgButtons::kOk, true});
    return false;
  }
  std::vector<DocumentoEncontrado> rows;
  try {
    fb::Statement s(connection_, m.consulta->sql);
    // Each parameter is bound by its name, so MontaBusca's list needs no particular order.
    for (const auto& [name, value] : m.consulta->params) s.SetParam(name, value);
    s.Open();
    while (s.Fetch()) {
      DocumentoEncontrado d;
      d.cod_emp = Inteiro(s[0]);
      d.ano = s[1].AsString();
      d.numero = Inteiro(s[2]);
      d.data = s[3];
      d.tipo = Inteiro(s[4]);
      d.titulo = s[5].AsString();
      d.ementa = s[6].AsString();
      // doc holds the DOC count, which PodeVisualizar checks later.
      d.doc = Inteiro(s[7]);
      rows.push_back(std::move(d));
    }
  } catch (const fb::DbError& e) {
    ui_.Error(e.what());
    return false;
  }
  carregadas_ = std::move(rows);
  // ordem_ and decrescente_ are kept, so the new rows come out in the last clicked order, and
  // Ordena makes row 0 current.
  Ordena();
  return true;
}

void Localizar::ClicaTitulo(Coluna c) {
  // Without rows, a click changes neither the column nor the direction.
  if (linhas_.empty()) return;
  // For example, clicking Ano three times gives ascending, then descending, then ascending again;
  // a click on Número then starts ascending.
  if (ordem_ == c) {
    decrescente_ = !decrescente_;
  } else {
    ordem_ = c;
    decrescente_ = false;
  }
  Ordena();
}

// Ordena always restarts from carregadas_, so sorts never stack. With no column chosen, linhas_ is
// simply the query order.
void Localizar::Ordena() {
  linhas_ = carregadas_;
  atual_ = 0;
  if (!ordem_) return;
  // Each key is wrapped as an fb::Value so that one function, data::CompareValues, orders every
  // column. Ano is compared as the text it was read as.
  const auto key = [c = *ordem_](const DocumentoEncontrado& d) -> fb::Value {
    switch (c) {
      case Coluna::kAno: return d.ano;
      case Coluna::kNumero: return d.numero;
      case Coluna::kData: return d.data;
      case Coluna::kTitulo: return d.titulo;
      case Coluna::kEmenta: return d.ementa;
    }
    return {};
  };
  const bool desc = decrescente_;
  // stable_sort keeps the query order among rows with equal keys in both directions, because equal
  // keys give r == 0 and are never swapped.
  std::stable_sort(linhas_.begin(), linhas_.end(), [&](const DocumentoEncontrado& a, const DocumentoEncontrado& b) {
    const int r = data::CompareValues(key(a), key(b));
    return desc ? r > 0 : r < 0;
  });
}

bool Localizar::PodeVisualizar() {
  // The doc check runs before the empty check; the linhas_.empty() guard keeps at() from being
  // reached without rows. SetAtual and Ordena keep atual_ inside linhas_.
  if (!linhas_.empty() && linhas_.at(atual_).doc == 0) {
    ui_.ShowMessage({"Atenção", "O Registro selecionado não contem Documento Vinculado!", MsgIcon::kInformation,
                     MsgButtons::kOk, true});
    return false;
  }
  if (linhas_.empty()) {
    ui_.ShowMessage({"Atenção", "É Necessário Efetuar Uma Pesquisa Antes Visualizar o Arquivo!",
                     MsgIcon::kInformation, MsgButtons::kOk, true});
    return false;
  }
  return true;
}

// Saves modelo's command text and reopens modelo on the WQ_RTF record keyed by company, type, year
// and number. It copies TEXTO_RTF only when a record came back and documento is editing or
// inserting.
bool ImportaDocumento(data::Dataset& modelo, data::Dataset& documento, int empresa, const DocumentoEncontrado& doc) {
  const std::string anterior = modelo.CommandText();
  bool copiado = false;
  try {
    modelo.Reopen(
        "SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = :EMPRESA  AND TIPO_RTF = :TIPO AND ANO_RTF = :ANO "
        " AND NUMERO_RTF = :NUMERO",
        {{"EMPRESA", empresa}, {"TIPO", doc.tipo}, {"ANO", doc.ano}, {"NUMERO", doc.numero}});
    const auto estado = documento.State();
    // With no matching record, or documento in browse state, documento is left unchanged and false
    // is returned.
    if (modelo.RecordCount() > 0 && (estado == data::DatasetState::kEdit || estado == data::DatasetState::kInsert)) {
      documento.FieldByName("TEXTO_RTF") = modelo.FieldByName("TEXTO_RTF").value();
      copiado = true;
    }
  } catch (...) {
    // The old query is restored before rethrowing, so a failed import still leaves the dataset on
    // its usual command text.
    modelo.SetQuery(anterior);
    throw;
  }
  modelo.SetQuery(anterior);
  return copiado;
}

}  // namespace tav::windows
