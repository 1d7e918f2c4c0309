/*
 * Turns a column of the current row into the text that replaces one placeholder, then applies a
 * whole table of such fields to the document. ValorCampo reads columns only through the
 * LeitorColuna callback and picks the formatting by the field's Forma: display text, date or time
 * in words, a number mask, or an amount in words. Coded descriptions go to the optional
 * Tradutores, and an empty one keeps the placeholder. SubstituiCampos walks the table in order and
 * replaces only the placeholders whose value is not nullopt.
 */
#include "merge/formas_texto.h"

#include <cmath>
#include <ctime>

#include "doc/placeholders.h"
#include "procurement/sections/secao.h"
#include "text/extenso.h"
#include "text/number_mask.h"

namespace tav {
namespace {

// Null reads as 0 and a numeric value is taken as it is. Text has each comma turned into a point
// before std::stod, so "1234,5" gives 1234.5.
double Numero(const fb::Value& v) {
  if (v.is_null()) return 0;
  if (v.is_number()) return v.AsDouble();
  std::string s = v.AsString();
  for (char& c : s)
    if (c == ',') c = '.';
  try {
    return std::stod(s);
  } catch (const std::exception&) {
    // The message quotes the column's text as it was read, commas still in place.
    throw text::ConversionError("'" + v.AsString() + "' is not a valid floating point value");
  }
}

}  // namespace

std::string TextoColuna(const fb::Value& v) { return secoes::TextoExibicao(v); }

// tm counts years from 1900 and months from zero, hence the +1900 and +1. The date goes through
// the same display path as a date column, so kHoje matches kTexto on a date column.
std::string Hoje() {
  const std::time_t agora = std::time(nullptr);
  std::tm tm{};
  localtime_r(&agora, &tm);
  return secoes::TextoExibicao(fb::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

std::optional<std::string> ValorCampo(const CampoTexto& campo, const LeitorColuna& linha,
                                      const Tradutores& tradutores) {
  auto col = [&](std::string_view nome) -> const fb::Value& { return linha(nome); };
  switch (campo.forma) {
    case Forma::kTexto:
      return TextoColuna(col(campo.coluna));
    case Forma::kDataExtenso:
      return text::DataExtenso(TextoColuna(col(campo.coluna)));
    case Forma::kHoraExtenso:
      return text::HoraExtenso(TextoColuna(col(campo.coluna)));
    case Forma::kMoeda:
      return text::FormatNumber(text::kMascaraMoeda, Numero(col(campo.coluna)));
    case Forma::kMoeda5:
      return text::FormatNumber(text::kMascara2a5Decimais, Numero(col(campo.coluna)));
    case Forma::kValorExtenso:
      return secoes::Extenso(Numero(col(campo.coluna)));
    case Forma::kHoje:
      return Hoje();
    case Forma::kHojeExtenso:
      return text::DataExtenso(Hoje());
    case Forma::kCodigoTraduzido:
      // An empty translator gives nullopt, so SubstituiCampos leaves this placeholder in the
      // document.
      if (!tradutores.traduzir_codigo) return std::nullopt;
      return tradutores.traduzir_codigo(TextoColuna(col(campo.coluna)), campo.coluna);
    case Forma::kRegistroPreco:
      if (!tradutores.registro_preco) return std::nullopt;
      return tradutores.registro_preco(TextoColuna(col(campo.coluna)));
    case Forma::kReducao:
      // Both reduction forms ignore campo.coluna and read the fixed columns REDUZ, PORCREDUZ and
      // TLANCE.
      if (TextoColuna(col("REDUZ")) == "N") return std::string("Não possui");
      return text::FormatNumber(text::kMascara2a5Decimais, Numero(col("PORCREDUZ")));
    case Forma::kReducaoExtenso: {
      // An empty string still replaces the placeholder, which erases it; nullopt would keep it.
      if (TextoColuna(col("REDUZ")) == "N") return std::string();
      const std::string tlance = TextoColuna(col("TLANCE"));
      if (tlance == "$") return secoes::Extenso(Numero(col("PORCREDUZ")));
      if (tlance == "%") return std::string("%");
      return std::nullopt;
    }
    case Forma::kPrazoEntregaExtenso: {
      const std::string prazo = TextoColuna(col(campo.coluna));
      // Only a price-registry row sends the text to DataExtenso, which throws ConversionError when
      // the text is not a date.
      if (TextoColuna(col("REGISTROPRECO")) == "S") return text::DataExtenso(prazo);
      return prazo;
    }
  }
  // Reached only when forma holds a value outside the enumerators.
  return std::nullopt;
}

void SubstituiCampos(DocCursor& editor, std::span<const CampoTexto> campos, const LeitorColuna& linha,
                     const Tradutores& tradutores) {
  for (const CampoTexto& campo : campos) {
    const std::optional<std::string> valor = ValorCampo(campo, linha, tradutores);
    if (valor) SubstituiTexto(editor, campo.placeholder, *valor);
  }
}

}  // namespace tav
