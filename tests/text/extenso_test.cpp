/*
 * Checks the Portuguese words-for-numbers functions against tables of input and expected text.
 * GetExtensoFmt writes amounts with the unit and cent words it is given, rounds to whole cents and
 * returns "" outside its range. TEvExtenso holds a value and a currency list and rewrites its text
 * whenever either changes. DataExtenso writes dd/mm/yyyy dates with month names and throws on bad
 * dates. NumeroHoraExtenso and HoraExtenso write clock times and return "" for bad input. Every
 * failure message streams the input that failed.
 */
#include "text/extenso.h"

#include <gtest/gtest.h>

#include <string>

namespace tav::text {
namespace {

// value is a double, so rows can use amounts that binary cannot hold exactly.
struct AmountCase {
  double value;
  const char* words;
};

TEST(GetExtensoFmt, WritesAmountsInWords) {
  // The rows fix how groups are joined. 1234 gives "um mil, duzentos e trinta e quatro", and
  // 2300000 gives "dois milhões e trezentos mil". Exact millions and billions take "de reais",
  // while 2000500 has no "de". "mil" always carries "um". The last row, 999999999999.99, is the
  // largest amount with words.
  const AmountCase cases[] = {
      {0.01, "um centavo"},
      {0.50, "cinquenta centavos"},
      {1.00, "um real"},
      {1.50, "um real e cinquenta centavos"},
      {2.00, "dois reais"},
      {10, "dez reais"},
      {15, "quinze reais"},
      {100.00, "cem reais"},
      {101, "cento e um reais"},
      {110, "cento e dez reais"},
      {215, "duzentos e quinze reais"},
      {340, "trezentos e quarenta reais"},
      {999, "novecentos e noventa e nove reais"},
      {1000.00, "um mil reais"},
      {1050.00, "um mil e cinquenta reais"},
      {1200.00, "um mil e duzentos reais"},
      {1234.00, "um mil, duzentos e trinta e quatro reais"},
      {1000000.00, "um milhão de reais"},
      {1000000.50, "um milhão de reais e cinquenta centavos"},
      {2000500.00, "dois milhões e quinhentos reais"},
      {2300000.00, "dois milhões e trezentos mil reais"},
      {2301000.00, "dois milhões, trezentos e um mil reais"},
      {2345678.00,
       "dois milhões, trezentos e quarenta e cinco mil, seiscentos e setenta e oito reais"},
      {1000000000.00, "um bilhão de reais"},
      {1001000000.00, "um bilhão e um milhão de reais"},
      {1000001000.00, "um bilhão e um mil reais"},
      {1200000000.00, "um bilhão e duzentos milhões de reais"},
      {1200000001.00, "um bilhão, duzentos milhões e um reais"},
      {999999999999.99,
       "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e "
       "noventa e nove mil, novecentos e noventa e nove reais e noventa e nove centavos"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetExtensoFmt(c.value, "real", "reais", "centavo", "centavos"), c.words) << c.value;
}

TEST(GetExtensoFmt, RoundsToCentsAsWrittenInDecimal) {
  const AmountCase cases[] = {
      // Stored in binary just below the half cent; still a half cent.
      {1234.565, "um mil, duzentos e trinta e quatro reais e cinquenta e sete centavos"},
      {0.005, "um centavo"},
      {0.015, "dois centavos"},
      {0.1 + 0.2, "trinta centavos"},
      {0.004, ""},
      // Rounding up across one and two changes the unit word.
      {0.995, "um real"},
      {1.995, "dois reais"},
      {1.994, "um real e noventa e nove centavos"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetExtensoFmt(c.value, "real", "reais", "centavo", "centavos"), c.words) << c.value;
}

// Zero of either sign, negatives, NaN, infinity, and amounts of 1e12 and above give "".
// 999999999999.995 is among them because it rounds up to 1e12.
TEST(GetExtensoFmt, GivesNothingOutsideItsRange) {
  for (double v : {0.0, -0.0, 1e12, 1e12 + 1, 999999999999.995, 5e20, -1.0, -1234.5,
                   std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(GetExtensoFmt(v, "real", "reais", "centavo", "centavos"), "") << v;
}

// A new object holds 0 with empty text. Setting the same value again keeps the text, and setting 0
// clears it.
TEST(TEvExtenso, ValueRecomputesText) {
  TEvExtenso e;
  EXPECT_EQ(e.Value(), 0);
  EXPECT_EQ(e.Text(), "");
  e.SetValue(0);
  EXPECT_EQ(e.Text(), "");
  e.SetValue(1.5);
  EXPECT_EQ(e.Text(), "um real e cinquenta centavos");
  e.SetValue(1.5);
  EXPECT_EQ(e.Text(), "um real e cinquenta centavos");
  e.SetValue(0);
  EXPECT_EQ(e.Text(), "");
}

// By default, index 0 is the singular unit and index 3 the plural cent word. A two-entry list
// replaces only the unit words and keeps the cent words. A fifth entry is ignored, and an empty
// list changes nothing. GetExtenso writes another amount with the current words.
TEST(TEvExtenso, CurrencyReplacesOnlyTheLinesGiven) {
  TEvExtenso e;
  EXPECT_EQ(e.Currency()[0], "real");
  EXPECT_EQ(e.Currency()[3], "centavos");
  e.SetValue(2.5);

  e.SetCurrency({"dólar", "dólares"});
  EXPECT_EQ(e.Text(), "dois dólares e cinquenta centavos");

  e.SetCurrency({"euro", "euros", "cêntimo", "cêntimos", "ignorado"});
  EXPECT_EQ(e.Text(), "dois euros e cinquenta cêntimos");
  e.SetValue(1.01);
  EXPECT_EQ(e.Text(), "um euro e um cêntimo");

  e.SetCurrency({});
  EXPECT_EQ(e.Text(), "um euro e um cêntimo");
  EXPECT_EQ(e.GetExtenso(3), "três euros");
}

// A one-digit day is padded ("5/3" gives "05 de março"). Blanks around the date are trimmed, and
// the year is kept as typed (0100). Empty or blank text gives "", not an error.
TEST(DataExtenso, WritesDayMonthNameAndYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"01/01/2018", "01 de janeiro de 2018"},
      {"5/3/2018", "05 de março de 2018"},
      {" 29/02/2020 ", "29 de fevereiro de 2020"},
      {"31/12/1999", "31 de dezembro de 1999"},
      {"15/07/0100", "15 de julho de 0100"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DataExtenso(in), out) << in;
}

// Rejected forms include: a day past the month's end (including 29/02 in 2019), day or month 0,
// month 13, a two-digit year, other separators, an extra part and letters. ParseDate must reject
// the same texts.
TEST(DataExtenso, RaisesForTextThatIsNotADate) {
  for (const char* bad : {"29/02/2019", "31/04/2018", "00/01/2018", "01/13/2018", "01/00/2018", "1/1/18",
                          "01-01-2018", "01/01/2018/1", "a1/01/2018", "01/01/", "hoje", "/"}) {
    EXPECT_THROW(DataExtenso(bad), ConversionError) << bad;
    EXPECT_FALSE(ParseDate(bad).ok()) << bad;
  }
  try {
    DataExtenso("31/02/2018");
    FAIL();
  } catch (const ConversionError& e) {
    // The message quotes the input exactly as given.
    EXPECT_STREQ(e.what(), "'31/02/2018' não é uma data válida");
  }
}

// Kind 1 is hours, written in the feminine ("uma", "vinte e duas"), and kind 2 is minutes. Kind 3
// and other kinds such as 9 are seconds. Zero and one take the singular. 60 and -1 give "".
TEST(NumeroHoraExtenso, WritesNumberAndUnit) {
  struct Case {
    int n, kind;
    const char* words;
  };
  const Case cases[] = {
      {0, 1, "zero hora"},       {0, 2, "zero minuto"},          {0, 3, "zero segundo"},
      {1, 1, "uma hora"},        {1, 2, "um minuto"},            {1, 9, "um segundo"},
      {2, 1, "duas horas"},      {2, 2, "dois minutos"},         {12, 1, "doze horas"},
      {19, 3, "dezenove segundos"}, {20, 2, "vinte minutos"},    {21, 1, "vinte e uma horas"},
      {22, 1, "vinte e duas horas"}, {23, 1, "vinte e três horas"}, {21, 2, "vinte e um minutos"},
      {59, 3, "cinquenta e nove segundos"}, {60, 2, ""},        {-1, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NumeroHoraExtenso(c.n, c.kind), c.words) << c.n << "/" << c.kind;
}

// Missing seconds count as zero, and blanks inside parts are accepted. Unlike DataExtenso, bad
// times give "" rather than throwing.
TEST(HoraExtenso, WritesTimesAndSwallowsBadOnes) {
  const std::pair<const char*, const char*> cases[] = {
      {"10:30", "dez horas, trinta minutos e zero segundo"},
      {"21:01:05", "vinte e uma horas, um minuto e cinco segundos"},
      {"13:01:02", "treze horas, um minuto e dois segundos"},
      {"01:02:00", "uma hora, dois minutos e zero segundo"},
      {" 9: 5", "nove horas, cinco minutos e zero segundo"},
      {"00:00:00", "zero hora, zero minuto e zero segundo"},
      {"  :  ", ""},
      {"", ""},
      {"24:00", ""},
      {"10:60", ""},
      {"10:30:60", ""},
      {"10", ""},
      {"10:30:00:00", ""},
      {"10:3a", ""},
      {"100:00", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HoraExtenso(in), out) << in;
}

}  // namespace
}  // namespace tav::text
