// TFLocalizar without a screen: the search over the secretariat documents,
// its record-count text, the grid's colours and title-click ordering, and
// the import of the chosen document's text. The Qt window feeds it the
// edits' texts and shows what it returns.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "data/dataset/dataset.h"
#include "data/fb/connection.h"
#include "data/fb/value.h"

namespace tav::windows {

// A piece of WHERE text with its :NAME parameters.
struct SqlCondition {
  std::string sql;
  std::vector<std::pair<std::string, fb::Value>> params;
};

// The summary-words condition: `words` cut at every ";", each term trimmed,
// upper-cased (a to z and the accented letters MaiusculasAcentos knows) and
// bound as a LIKE pattern "%term%" with %, _ and \ of the term escaped, so a
// term only ever matches its own letters. Terms are joined with AND; the
// text starts with a blank. Parameters are named prefix0, prefix1...
SqlCondition FiltroPalavras(std::string_view column, std::string_view words, std::string_view prefix = "PALAVRA");

// What the user filled in.
struct FiltroBusca {
  std::string tipo_texto;  // the selected item of the type list
  std::string tipo_valor;  // its value (the type's CODIGO, "0" for TODOS...)
  std::string exercicio;   // mk1
  std::string numero;      // mk2
  std::string palavras;    // msk
};

inline constexpr std::string_view kTodos = "TODOS...";

// The search as it would run: full SQL text and bound values.
struct ConsultaBusca {
  std::string sql;
  std::vector<std::pair<std::string, fb::Value>> params;
};

// The query for `filtro`, or the message that stops the search ("Selecione
// o Tipo de Documento!" / "Use pelo menos um filtro para efetuar a
// pesquisa!").
struct MontagemBusca {
  std::optional<ConsultaBusca> consulta;
  std::string mensagem;
};
MontagemBusca MontaBusca(const FiltroBusca& filtro, int empresa);

// One row of the result (cds).
struct DocumentoEncontrado {
  int cod_emp = 0;
  std::string ano;
  int numero = 0;
  fb::Value data;
  int tipo = 0;
  std::string titulo;
  std::string ementa;
  int doc = 0;  // WQ_RTF records of the document with text
};

// The grid columns that can be ordered, in the grid's order.
enum class Coluna { kAno, kNumero, kData, kTitulo, kEmenta };
std::string_view NomeCampo(Coluna c);   // "ANO_DOC"...
std::string_view TituloColuna(Coluna c);  // "Exercício"...

// The status bar: " 3 Registros", " 1 Registros", " Nenhum Registros".
std::string TextoRegistros(int count);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Background of a grid cell: odd record numbers (1-based) one green, even
// ones another; a selected and/or focused cell the selection colour.
Rgb CorFundoLinha(int record_number, bool selected, bool focused);

// The template picker (TFPDocumento): its list of every document type and
// its grid colours, the rows as above, a selected and/or focused cell a
// darker teal.
inline constexpr std::string_view kSqlListaTipos = "SELECT * FROM WQ_PARAMETROS ORDER BY CODIGO";
Rgb CorFundoLinhaTipos(int record_number, bool selected, bool focused);

// Type list entries (cdsListPar): TITULO shown, CODIGO as value.
struct TipoDocumento {
  std::string titulo;
  std::string valor;
};

class Localizar {
 public:
  Localizar(Ui& ui, fb::Connection& connection, int empresa) : ui_(ui), connection_(connection), empresa_(empresa) {}

  // FormShow: "TODOS..." with "0", then every WQ_PARAMETROS row by TITULO;
  // returns the index of the item whose value is `sessao_tipo` (0 when none).
  int CarregaTipos(std::string_view sessao_tipo);
  const std::vector<TipoDocumento>& tipos() const { return tipos_; }

  // BitPesquisarClick (and Enter in the words box). False when a message
  // stopped it or the server refused the query (its text in an error box;
  // the previous result then stays). The current ordering is kept.
  bool Pesquisar(const FiltroBusca& filtro);

  // The rows in the grid's order.
  const std::vector<DocumentoEncontrado>& linhas() const { return linhas_; }
  std::string Registros() const { return TextoRegistros(static_cast<int>(linhas_.size())); }

  // DBGrid1TitleClick: with rows, the first click on a column orders by it
  // ascending, each further click on it reverses, another column starts
  // ascending. The first row becomes current.
  void ClicaTitulo(Coluna c);
  std::optional<Coluna> ordem() const { return ordem_; }
  bool decrescente() const { return decrescente_; }

  int atual() const { return atual_; }
  // The grid's current row, kept inside the rows.
  void SetAtual(int row) { atual_ = std::clamp(row, 0, std::max(0, static_cast<int>(linhas_.size()) - 1)); }

  // BitAbrirDocClick's checks: true when the current row may be previewed,
  // else its message box was shown.
  bool PodeVisualizar();

 private:
  void Ordena();

  Ui& ui_;
  fb::Connection& connection_;
  int empresa_;
  std::vector<TipoDocumento> tipos_;
  std::vector<DocumentoEncontrado> carregadas_;  // query order
  std::vector<DocumentoEncontrado> linhas_;      // grid order
  std::optional<Coluna> ordem_;
  bool decrescente_ = false;
  int atual_ = 0;
};

// btnokClick: reads the WQ_RTF record of `doc` through `modelo` (the data
// module's cdsRTF_Modelo; its command text is restored afterwards) and, when
// there is one and `documento` (cdsRTF) is in edit or insert state, copies
// its TEXTO_RTF there. True when text was copied. Throws fb::DbError.
bool ImportaDocumento(data::Dataset& modelo, data::Dataset& documento, int empresa, const DocumentoEncontrado& doc);

}  // namespace tav::windows
