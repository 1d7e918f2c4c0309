// The text forms of the management merge on rows held in memory.
#include "merge/formas_texto.h"

#include <gtest/gtest.h>

#include <map>

#include "text/extenso.h"

namespace tav {
namespace {

// esperado is nullopt where ValorCampo gives no text, the cases that leave the placeholder in
// place.
struct Caso {
  const char* nome;
  std::map<std::string, fb::Value> linha;
  CampoTexto campo;
  std::optional<std::string> esperado;
};

TEST(FormasTexto, EachFormWritesTheColumnAsTheMergeNeedsIt) {
  // Columns missing from a row read as this null; it lives outside the loop because the reader
  // returns a reference.
  const fb::Value nulo;
  // Worked values: a date prints as zero-padded day/month/year; -1500 keeps its sign as money,
  // "-1.500,00", but its words use 1500; kMoeda5 keeps three decimals, "1.255,125". With REDUZ "N"
  // the reduction reads "Não possui" and its words vanish; with "S", TLANCE "%" gives the sign and
  // "$" the amount 12,50 in words.
  const std::vector<Caso> casos = {
      {"date as text", {{"D", fb::Date{2026, 3, 2}}}, {"", "D", Forma::kTexto}, "02/03/2026"},
      {"midnight timestamp is a date", {{"D", fb::Timestamp{{2026, 3, 2}, {0, 0, 0, 0}}}}, {"", "D", Forma::kTexto},
       "02/03/2026"},
      {"decimal comma", {{"N", 12.5}}, {"", "N", Forma::kTexto}, "12,5"},
      {"null text is empty", {}, {"", "X", Forma::kTexto}, ""},
      {"date words", {{"D", fb::Date{2026, 3, 20}}}, {"", "D", Forma::kDataExtenso}, "20 de março de 2026"},
      {"null date gives no words", {}, {"", "D", Forma::kDataExtenso}, ""},
      {"time words", {{"H", "10:30"}}, {"", "H", Forma::kHoraExtenso}, text::HoraExtenso("10:30")},
      {"money keeps the sign", {{"VALCON", -1500.0}}, {"", "VALCON", Forma::kMoeda}, "-1.500,00"},
      {"words of the amount made positive", {{"VALCON", -1500.0}}, {"", "VALCON", Forma::kValorExtenso},
       "um mil e quinhentos reais"},
      {"money 5", {{"V", 1255.125}}, {"", "V", Forma::kMoeda5}, "1.255,125"},
      {"null money is zero", {}, {"", "V", Forma::kMoeda}, "0,00"},
      {"REDUZ N", {{"REDUZ", "N"}, {"PORCREDUZ", 12.5}, {"TLANCE", "%"}}, {"", "PORCREDUZ", Forma::kReducao},
       "Não possui"},
      {"REDUZ N removes the words", {{"REDUZ", "N"}, {"TLANCE", "$"}}, {"", "PORCREDUZ", Forma::kReducaoExtenso}, ""},
      {"REDUZ S percent", {{"REDUZ", "S"}, {"PORCREDUZ", 12.5}, {"TLANCE", "%"}}, {"", "PORCREDUZ", Forma::kReducao},
       "12,50"},
      {"REDUZ S percent sign", {{"REDUZ", "S"}, {"PORCREDUZ", 12.5}, {"TLANCE", "%"}},
       {"", "PORCREDUZ", Forma::kReducaoExtenso}, "%"},
      {"REDUZ S money words", {{"REDUZ", "S"}, {"PORCREDUZ", 12.5}, {"TLANCE", "$"}},
       {"", "PORCREDUZ", Forma::kReducaoExtenso}, "doze reais e cinquenta centavos"},
      {"other TLANCE leaves the placeholder", {{"REDUZ", "S"}, {"PORCREDUZ", 12.5}, {"TLANCE", "X"}},
       {"", "PORCREDUZ", Forma::kReducaoExtenso}, std::nullopt},
      {"delivery as text outside price registry", {{"DISCR10", "até 5 dias"}, {"REGISTROPRECO", "N"}},
       {"", "DISCR10", Forma::kPrazoEntregaExtenso}, "até 5 dias"},
      {"delivery date in words in price registry", {{"DISCR10", "15/07/2026"}, {"REGISTROPRECO", "S"}},
       {"", "DISCR10", Forma::kPrazoEntregaExtenso}, "15 de julho de 2026"},
      {"no translator leaves the placeholder", {{"TIPOCO", "02"}}, {"", "TIPOCO", Forma::kCodigoTraduzido},
       std::nullopt},
      {"today", {}, {"", "", Forma::kHoje}, Hoje()},
  };
  for (const Caso& c : casos) {
    // Reads a column of the case's row by name, or the shared null when the row lacks it.
    const LeitorColuna linha = [&](std::string_view col) -> const fb::Value& {
      const auto it = c.linha.find(std::string(col));
      return it == c.linha.end() ? nulo : it->second;
    };
    // An empty Tradutores: with no code translator, kCodigoTraduzido yields nullopt.
    EXPECT_EQ(ValorCampo(c.campo, linha, {}), c.esperado) << c.nome;
  }
}

TEST(FormasTexto, TranslatorsReceiveTheColumnAndItsName) {
  const fb::Value v("02");
  Tradutores t;
  // Echoes the column name, then the value, so "REGEXE=02" shows both reach the translator and in
  // that order.
  t.traduzir_codigo = [](std::string_view valor, std::string_view chave) {
    return std::string(chave) + "=" + std::string(valor);
  };
  const LeitorColuna linha = [&](std::string_view) -> const fb::Value& { return v; };
  EXPECT_EQ(ValorCampo({"", "REGEXE", Forma::kCodigoTraduzido}, linha, t), "REGEXE=02");
}

TEST(FormasTexto, ADateWordsFormOfANonDateRaises) {
  const fb::Value v("até 5 dias");
  const fb::Value s("S");
  // REGISTROPRECO reads "S", taking the date-words path, while DISCR10 reads text that is no date,
  // so the conversion error escapes ValorCampo instead of falling back to the raw text.
  const LeitorColuna linha = [&](std::string_view col) -> const fb::Value& { return col == "REGISTROPRECO" ? s : v; };
  EXPECT_THROW(ValorCampo({"", "DISCR10", Forma::kPrazoEntregaExtenso}, linha, {}), text::ConversionError);
}

}  // namespace
}  // namespace tav
