#include <gtest/gtest.h>

#include "data/fb/statement.h"

namespace tav::fb {
namespace {

struct Case {
  const char* sql;
  const char* positional;
  std::vector<std::string> names;
};

TEST(ToPositionalTest, TurnsNamesIntoPlaceholders) {
  const Case cases[] = {
      {"select * from t where a = :A and b=:b", "select * from t where a = ? and b=?", {"A", "B"}},
      // The same name several times: one placeholder each.
      {"x = :indice or y = :INDICE or z = :Indice", "x = ? or y = ? or z = ?", {"INDICE", "INDICE", "INDICE"}},
      // Colons inside texts, quoted names and comments are not parameters.
      {"select ':no', 'it''s :no', \":no\" from t where a = :yes", "select ':no', 'it''s :no', \":no\" from t where a = ?",
       {"YES"}},
      {"select 1 -- :no\nfrom t /* :no */ where a=:a1_$", "select 1 -- :no\nfrom t /* :no */ where a=?", {"A1_$"}},
      // A terminator and trailing line breaks go.
      {"SELECT * FROM WQ_RTF\r\nWHERE\r\n  NUMERO_RTF  =:NUMERO;", "SELECT * FROM WQ_RTF\r\nWHERE\r\n  NUMERO_RTF  =?",
       {"NUMERO"}},
      {"select 1 from t;\r\n", "select 1 from t", {}},
      // Plain placeholders keep their place in the list, unnamed.
      {"a = ? and b = :B", "a = ? and b = ?", {"", "B"}},
      // A colon not followed by a name, and an unterminated text.
      {"a = : b", "a = : b", {}},
      {"a = ':x", "a = ':x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    PositionalSql p = ToPositional(c.sql);
    EXPECT_EQ(p.sql, c.positional);
    EXPECT_EQ(p.names, c.names);
  }
}

}  // namespace
}  // namespace tav::fb
