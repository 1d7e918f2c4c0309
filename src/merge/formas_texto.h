// The text forms of the management merge: how a column of a row becomes the
// text that replaces a placeholder. Each block of values is a table of
// {placeholder, column, form} walked by SubstituiCampos.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/fb/value.h"
#include "doc/edit.h"

namespace tav {

enum class Forma {
  kTexto,          // the column's own text: dates dd/mm/yyyy, decimal comma
  kDataExtenso,    // DataExtenso of that text (throws ConversionError)
  kHoraExtenso,    // HoraExtenso of that text
  kMoeda,          // "#,##0.00"
  kMoeda5,         // "#,##0.00###"
  kValorExtenso,   // amount in words of the value made positive
  kHoje,           // today, dd/mm/yyyy (the column is not read)
  kHojeExtenso,    // DataExtenso of today
  kCodigoTraduzido,  // TraduzirCodigo of the column, the column's name as its key
  kRegistroPreco,    // TextoRegistroPreco of the column
  // The reduction between bids: "Não possui" when REDUZ is "N", else
  // PORCREDUZ as kMoeda5.
  kReducao,
  // REDUZ "N": ""; TLANCE "$": PORCREDUZ in words; "%": "%"; otherwise the
  // placeholder stays.
  kReducaoExtenso,
  // DISCR10 in date words for a price-registry process (REGISTROPRECO "S"),
  // as text otherwise.
  kPrazoEntregaExtenso,
};

struct CampoTexto {
  std::string_view placeholder;
  std::string_view coluna;
  Forma forma;
};

// A column of the current row by name; a null value when there is none.
using LeitorColuna = std::function<const fb::Value&(std::string_view coluna)>;

// The generators of coded descriptions the forms need. An empty one leaves
// its placeholder in place.
struct Tradutores {
  std::function<std::string(std::string_view valor, std::string_view chave)> traduzir_codigo;
  std::function<std::string(std::string_view valor)> registro_preco;
};

// The column's own text as the suite shows it.
std::string TextoColuna(const fb::Value& v);

// Today as dd/mm/yyyy (local time).
std::string Hoje();

// The replacement for one row; nullopt when the placeholder is to stay.
// Throws text::ConversionError for a date-words form of a text that is not
// a date.
std::optional<std::string> ValorCampo(const CampoTexto& campo, const LeitorColuna& linha, const Tradutores& tradutores);

// Replaces each row's placeholder, in the table's order, with SubstituiTexto.
void SubstituiCampos(DocCursor& editor, std::span<const CampoTexto> campos, const LeitorColuna& linha,
                     const Tradutores& tradutores = {});

}  // namespace tav
