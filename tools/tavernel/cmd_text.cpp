// Text subcommands: amounts, dates and times in words, and number masks.
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tavernel/command.h"
#include "text/extenso.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"

namespace tav::cli {

namespace {

bool AllDigits(std::string_view t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// "1.234.567" as Brazilians group thousands: a first group of one to three
// digits that is not a lone zero's lead, then groups of three.
bool GroupedThousands(std::string_view t) {
  const size_t first = t.find('.');
  if (first == std::string_view::npos || first == 0 || first > 3 || t[0] == '0') return false;
  if (!AllDigits(t.substr(0, first))) return false;
  for (size_t at = first; at < t.size(); at += 4)
    if (t[at] != '.' || at + 4 > t.size() || !AllDigits(t.substr(at + 1, 3))) return false;
  return true;
}

// An amount as a clerk writes it: with a decimal comma ("1234,56",
// "1.234,56", thousands grouped by points) or a decimal point ("1234.56").
// A lone point before three digits ("1.234") could be either and is refused
// with `ambiguous` set. No exponent, no spaces.
bool ParseAmount(const std::string& text, double& value, bool* ambiguous = nullptr) {
  if (ambiguous) *ambiguous = false;
  std::string_view t = text;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) t.remove_prefix(1);
  std::string plain;  // digits with a decimal point, for from_chars
  const size_t comma = t.find(',');
  if (comma != std::string_view::npos) {
    const std::string_view whole = t.substr(0, comma), cents = t.substr(comma + 1);
    if (!AllDigits(cents)) return false;
    if (AllDigits(whole)) {
      plain = std::string(whole);
    } else if (GroupedThousands(whole)) {
      for (char c : whole)
        if (c != '.') plain += c;
    } else {
      return false;
    }
    plain += "." + std::string(cents);
  } else {
    const size_t point = t.find('.');
    if (point == std::string_view::npos) {
      if (!AllDigits(t)) return false;
      plain = std::string(t);
    } else {
      const std::string_view whole = t.substr(0, point), cents = t.substr(point + 1);
      if (GroupedThousands(t)) {
        if (t.find('.', point + 1) == std::string_view::npos) {
          if (ambiguous) *ambiguous = true;  // 1.234: thousands or a fraction?
          return false;
        }
        for (char c : t)
          if (c != '.') plain += c;
      } else {
        if (!(AllDigits(whole) || whole.empty()) || !AllDigits(cents)) return false;
        plain = std::string(t);
      }
    }
  }
  if (negative) plain.insert(0, "-");
  const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return r.ec == std::errc() && r.ptr == plain.data() + plain.size();
}

// The reason an amount was refused, for the clerk.
std::string NotAnAmount(const std::string& text, bool ambiguous) {
  if (ambiguous)
    return "\"" + text + "\" é ambíguo: escreva 1234 ou 1.234,00 para mil duzentos e trinta e quatro, ou 1,234 para a fração";
  return "\"" + text + "\" não é um valor; escreva-o como 1234,56 ou 1.234,56 (ou 1234.56)";
}

std::vector<std::string> SplitWords(const std::string& list) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    words.push_back(list.substr(start, comma - start));
  words.push_back(list.substr(start));
  return words;
}

int Extenso(const Args& args, std::ostream& out, std::ostream& err) {
  std::string value_text;
  std::optional<std::string> moeda;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--moeda") {
      if (i + 1 == args.size()) return BadInput(err, "--moeda precisa de uma lista UNIDADE,UNIDADES,CENTAVO,CENTAVOS");
      moeda = args[++i];
    } else if (args[i].rfind("--moeda=", 0) == 0) {
      moeda = args[i].substr(8);
    } else if (value_text.empty()) {
      value_text = args[i];
    } else {
      return BadInput(err, "extenso recebe um só VALOR, veio também \"" + args[i] + "\"");
    }
  }
  if (value_text.empty()) return BadInput(err, "extenso precisa de um VALOR como 1234,56");
  double value = 0;
  bool ambiguous = false;
  if (!ParseAmount(value_text, value, &ambiguous)) return BadInput(err, NotAnAmount(value_text, ambiguous));
  if (value < 0) return BadInput(err, "o valor não pode ser negativo");
  // 999999999999.995 rounds to 10^12 cents-wise: out of range as well.
  if (text::Arredonda(value, 2) >= 1e12) return BadInput(err, "o valor deve ser menor que 1.000.000.000.000");

  text::TEvExtenso extenso;
  if (moeda) {
    const std::vector<std::string> words = SplitWords(*moeda);
    if (moeda->empty() || words.size() > 4)
      return BadInput(err, "--moeda recebe de uma a quatro palavras: UNIDADE,UNIDADES,CENTAVO,CENTAVOS");
    extenso.SetCurrency(words);
  }
  extenso.SetValue(value);
  out << extenso.Text() << "\n";
  return 0;
}

int DataExtenso(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return BadInput(err, "data-extenso precisa de uma data DD/MM/AAAA");
  try {
    out << text::DataExtenso(args[0]) << "\n";
  } catch (const text::ConversionError& e) {
    return BadInput(err, e.what());
  }
  return 0;
}

int HoraExtenso(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return BadInput(err, "hora-extenso precisa de uma hora HH:MM[:SS]");
  // The routine turns a bad time into ""; here it is the caller's mistake.
  const Result<text::TimeOfDay> time = text::ParseTime(args[0]);
  if (!time.ok()) return BadInput(err, "\"" + args[0] + "\" não é uma hora: " + time.message());
  out << text::HoraExtenso(args[0]) << "\n";
  return 0;
}

int Mascara(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return BadInput(err, "mascara precisa de uma MASCARA e um VALOR como 1234,5");
  double value = 0;
  bool ambiguous = false;
  if (!ParseAmount(args[1], value, &ambiguous)) return BadInput(err, NotAnAmount(args[1], ambiguous));
  out << text::FormatNumber(args[0], value) << "\n";
  return 0;
}

}  // namespace

std::vector<Command> TextCommands() {
  return {
      {"extenso", "VALOR [--moeda UNIDADE,UNIDADES,CENTAVO,CENTAVOS]  (VALOR como 1234,56 ou 1.234,56)", Extenso},
      {"data-extenso", "DD/MM/AAAA", DataExtenso},
      {"hora-extenso", "HH:MM[:SS]", HoraExtenso},
      {"mascara", "MASCARA VALOR", Mascara},
  };
}

}  // namespace tav::cli
