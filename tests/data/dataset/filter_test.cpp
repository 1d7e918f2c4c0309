/*
 * Checks that Filter::Parse turns filter texts into predicates over a row, and that texts which do
 * not parse report where and what went wrong. Each case is parsed, bound to column positions
 * through IndexOf, and then run against a fixed set of rows. The numbers of the rows that match
 * are compared with the case's list. Bind has to succeed before Matches is called, so a text
 * naming an unknown column stops after the Bind check.
 */
#include <gtest/gtest.h>

#include "data/dataset/filter.h"

namespace tav::data {
namespace {

using fb::Date;
using fb::Value;

// Columns of the rows the cases run on.
const std::vector<std::string> kFields = {"SITUACAO", "CODIF", "ADJUDICADO", "STATUSFOR", "LOTELIC", "VALOR", "DT"};

// Finds a column's position in kFields by linear search with an exact, case-sensitive comparison.
// It returns -1 when the name is absent, and that is the value Bind receives for an unknown field.
int IndexOf(const std::string& name) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i] == name) return static_cast<int>(i);
  }
  return -1;
}

TEST(FilterTest, TextsOfTheLoadersSelectTheRightRows) {
  // The rows mix text, integer, double, date and null values. Row 1 has no supplier code, and row
  // 3 pads its status with spaces and leaves every flag null, so the cases can tell null handling
  // apart from plain inequality.
  const std::vector<std::vector<Value>> rows = {
      {"Aceito", 7, "S", "H", "001", 10.5, Date{2024, 1, 31}},            // 0
      {"Aceito", Value(), "S", "H", "002", 0.0, Value()},                 // 1 no supplier
      {"Fracassado", 7, "N", "I", "it's", -1.25, Date{2023, 12, 1}},      // 2
      {"ACEITO   ", -1, Value(), Value(), Value(), Value(), Value()},     // 3 padded, null flags
      {"Não Realizado", 9, "S", "H", "001", 3.0, Date{2024, 2, 1}},       // 4
  };
  struct Case {
    const char* text;
    std::vector<int> matches;
  };
  // Worked example for the last case: AND binds tighter, so the Fracassado branch also needs CODIF
  // = 0, which row 2 (CODIF 7) fails. That leaves rows 0 and 1. The padded 'ACEITO   ' of row 3 is
  // not equal to 'Aceito'. For CODIF >= '8', only row 4 (9) passes, against 7, 7, -1 and null.
  const Case cases[] = {
      {"(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S')", {0}},
      {"(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S') AND (CODIF = 7)", {0}},
      {"(((TRIM(SITUACAO) <> 'ACEITO') AND (CODIF = -1)) OR ((TRIM(STATUSFOR) <> 'H') AND (CODIF <> -1)))", {2}},
      {"((TRIM(SITUACAO) = 'ACEITO') AND (CODIF = -1))", {3}},
      {"(NOT (CODIF IS NULL))", {0, 2, 3, 4}},
      {"(CODIF IS NULL)", {1}},
      // A comparison with null passes neither way, not even negated.
      {"ADJUDICADO <> 'S'", {2}},
      {"NOT (ADJUDICADO = 'S')", {2}},
      {"LOTELIC = 'it''s'", {2}},
      {"LOTELIC = '001' and codif = 9", {4}},
      {" CODIF = 7", {0, 2}},
      {"USA_PREFERENCIA='Sim' OR CODIF = 9", {}},  // bound below only when the field exists
      {"SITUACAO = 'Não Realizado'", {4}},
      {"VALOR > 0 AND VALOR <= 10.5", {0, 4}},
      {"VALOR < -1", {2}},
      {"CODIF >= '8'", {4}},  // a text holding a number compares as a number
      {"DT >= '2024-01-01' AND DT < '01/02/2024'", {0}},
      {"upper(SITUACAO) = 'FRACASSADO' or lower(LOTELIC) = '002'", {1, 2}},
      {"[SITUACAO] = 'Aceito'", {0, 1}},
      {"SITUACAO = 'Aceito' OR SITUACAO = 'Fracassado' AND CODIF = 0", {0, 1}},  // AND binds tighter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Filter> f = Filter::Parse(c.text);
    // ASSERT ends the test at the first case that does not parse, because Bind and Matches need a
    // parsed filter.
    ASSERT_TRUE(f.ok()) << f.message();
    // Bind is called a second time only to read its message. The one expected binding failure is
    // the case naming USA_PREFERENCIA, so any other failure shows up as a message mismatch, and
    // that case's row list is never checked.
    if (!f->Bind(IndexOf).ok()) {
      EXPECT_EQ(f->Bind(IndexOf).message(), "Field 'USA_PREFERENCIA' not found");
      continue;
    }
    std::vector<int> got;
    // Rows are visited in ascending order, so each expected list has to be sorted.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (f->Matches(rows[i])) got.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(got, c.matches);
  }
}

// Positions in the messages count characters from 1, and the end of text is one past the last
// character. For example, in "CODIF = 1 CODIF = 2" the second CODIF starts at the eleventh
// character, giving position 11.
TEST(FilterTest, TextsThatDoNotParseSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"(SITUACAO = 'Aceito'", "Invalid filter at position 21: expected ')', found end of text"},
      {"SITUACAO = 'Aceito", "Invalid filter at position 19: expected a closing quote, found end of text"},
      {"SITUACAO 'Aceito'", "Invalid filter at position 10: expected a comparison (=, <>, <, >, <=, >=) or IS, found ''Aceito''"},
      {"CODIF IS NOT 5", "Invalid filter at position 14: expected NULL, found '5'"},
      {"CODIF = ", "Invalid filter at position 9: expected a field name, a number or a quoted text, found end of text"},
      {"CODIF = 1 AND", "Invalid filter at position 14: expected a field name, a number or a quoted text, found end of text"},
      {"CODIF = 1 CODIF = 2", "Invalid filter at position 11: expected AND, OR or end of text, found 'CODIF'"},
      {"= 1", "Invalid filter at position 1: expected a field name, a number or a quoted text, found '='"},
      {"CODIF = -", "Invalid filter at position 9: expected a number, found '-'"},
      {"TRIM(CODIF = 1", "Invalid filter at position 12: expected ')', found '='"},
      {"(CODIF = 1))", "Invalid filter at position 12: expected AND, OR or end of text, found ')'"},
      {"AND = 1", "Invalid filter at position 1: expected a field name, a number or a quoted text, found 'AND'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Filter> f = Filter::Parse(c.text);
    // ASSERT_FALSE stops before message() is compared on a text that unexpectedly parsed.
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.message(), c.message);
  }
}

}  // namespace
}  // namespace tav::data
