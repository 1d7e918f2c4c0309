// Text subcommands: amounts, dates and times in words, and number masks.
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tavernel/command.h"
#include "text/extenso.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"

namespace tav::cli {

namespace {

// A number written with a decimal point ("1234.56", "-0.5"); no exponent,
// no grouping, nothing around it.
bool ParseAmount(const std::string& text, double& value) {
  size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  if (digits == 0) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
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
      if (i + 1 == args.size()) return BadInput(err, "--moeda needs a list UNIT,UNITS,CENT,CENTS");
      moeda = args[++i];
    } else if (args[i].rfind("--moeda=", 0) == 0) {
      moeda = args[i].substr(8);
    } else if (value_text.empty()) {
      value_text = args[i];
    } else {
      return BadInput(err, "extenso takes one VALUE, got also \"" + args[i] + "\"");
    }
  }
  if (value_text.empty()) return BadInput(err, "extenso needs a VALUE such as 1234.56");
  double value = 0;
  if (!ParseAmount(value_text, value))
    return BadInput(err, "\"" + value_text + "\" is not an amount written with a decimal point, such as 1234.56");
  if (value < 0) return BadInput(err, "the amount must not be negative");
  // 999999999999.995 rounds to 10^12 cents-wise: out of range as well.
  if (text::Arredonda(value, 2) >= 1e12) return BadInput(err, "the amount must be below 1000000000000");

  text::TEvExtenso extenso;
  if (moeda) {
    const std::vector<std::string> words = SplitWords(*moeda);
    if (moeda->empty() || words.size() > 4)
      return BadInput(err, "--moeda takes one to four words: UNIT,UNITS,CENT,CENTS");
    extenso.SetCurrency(words);
  }
  extenso.SetValue(value);
  out << extenso.Text() << "\n";
  return 0;
}

int DataExtenso(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return BadInput(err, "data-extenso needs one date DD/MM/YYYY");
  try {
    out << text::DataExtenso(args[0]) << "\n";
  } catch (const text::ConversionError& e) {
    return BadInput(err, e.what());
  }
  return 0;
}

int HoraExtenso(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return BadInput(err, "hora-extenso needs one time HH:MM[:SS]");
  // The routine turns a bad time into ""; here it is the caller's mistake.
  const Result<text::TimeOfDay> time = text::ParseTime(args[0]);
  if (!time.ok()) return BadInput(err, "\"" + args[0] + "\" is not a time: " + time.message());
  out << text::HoraExtenso(args[0]) << "\n";
  return 0;
}

int Mascara(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return BadInput(err, "mascara needs a MASK and a VALUE such as 1234.5");
  double value = 0;
  if (!ParseAmount(args[1], value))
    return BadInput(err, "\"" + args[1] + "\" is not a number written with a decimal point, such as 1234.5");
  out << text::FormatNumber(args[0], value) << "\n";
  return 0;
}

}  // namespace

std::vector<Command> TextCommands() {
  return {
      {"extenso", "VALUE [--moeda UNIT,UNITS,CENT,CENTS]", Extenso},
      {"data-extenso", "DD/MM/YYYY", DataExtenso},
      {"hora-extenso", "HH:MM[:SS]", HoraExtenso},
      {"mascara", "MASK VALUE", Mascara},
  };
}

}  // namespace tav::cli
