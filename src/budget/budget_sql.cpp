/*
 * Builds the revenue query from eight parts that share one FROM clause. Each part supplies its
 * SELECT list and the clause that follows FROM. The text is assembled on the first call into a
 * function-local static and returned by reference afterwards.
 */
#include "budget/budget_sql.h"

#include <array>

namespace tav::budget::sql {

namespace {

// The FROM clause all eight parts share: each revenue line with the names
// of its code at levels 7 down to 1.
constexpr std::string_view kFromReceita =
    "FROM RECORC T   LEFT JOIN RECTAB N7 ON N7.CODRE=T.CODRE   "
    "LEFT JOIN RECTAB N6 ON N6.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 10)||'.00'   "
    "LEFT JOIN RECTAB N5 ON N5.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 7)||'.00.00'   "
    "LEFT JOIN RECTAB N4 ON N4.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 4)||'.00.00.00'   "
    "LEFT JOIN RECTAB N3 ON N3.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 3)||'0.00.00.00'   "
    "LEFT JOIN RECTAB N2 ON N2.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 2)||'00.00.00.00'   "
    "LEFT JOIN RECTAB N1 ON N1.CODRE=SUBSTRING(T.CODRE FROM 1 FOR 1)||'000.00.00.00'";

// select is the column list; tail is what comes after FROM. The last part's tail is the ORDER BY,
// which applies to the whole union.
struct ParteReceita {
  std::string_view select;
  std::string_view tail;
};

// Ordem 1: level-1 and (indented) level-2 lines outside categories 7 and 9;
// 2: their sub-total; 3, 4: intra-budget lines and sub-total; 5, 6:
// deductions and sub-total; 7: the grand total.
constexpr std::array<ParteReceita, 8> kPartesReceita = {{
    {"SELECT    1 \"ordem\",    N1.CODRE,    N1.NOMRE,    SUM( T.TOTOR)",
     "WHERE   (not N1.CODRE like '7%') and (NOT N1.CODRE like '9%')   GROUP BY 2,3"},
    {"SELECT   1 \"ordem\",   N2.CODRE,   '  '||N2.NOMRE,   SUM( T.TOTOR)",
     "WHERE   (not N1.CODRE like '7%') and (NOT N1.CODRE like '9%')   GROUP BY 2,3"},
    {"SELECT   2 \"ordem\",   '',   'SUB-TOTAL (exeto intra-orçamentária)',   SUM( T.TOTOR)",
     "WHERE   (not N1.CODRE like '7%') and (NOT N1.CODRE like '9%')"},
    {"SELECT    3 \"ordem\",    N1.CODRE,    N1.NOMRE,    SUM( T.TOTOR)", "WHERE   (N1.CODRE like '7%')   GROUP BY 2,3"},
    {"SELECT   4 \"ordem\",   '',   'SUB-TOTAL INTRA-ORÇAMENTÁRIA',   SUM( T.TOTOR)", "WHERE   (N1.CODRE like '7%')"},
    {"SELECT    5 \"ordem\",    N1.CODRE,    N1.NOMRE,    SUM( T.TOTOR)", "WHERE   (N1.CODRE like '9%')   GROUP BY 2,3"},
    {"SELECT   6 \"ordem\",   '',   'SUB-TOTAL DEDUÇÕES',   SUM( T.TOTOR)", "WHERE   (N1.CODRE like '9%')"},
    {"SELECT   7 \"ordem\",   '',   'TOTAL GERAL',   SUM( T.TOTOR)", "ORDER BY 1, 2"},
}};

}  // namespace

const std::string& ReceitaOrcamentaria() {
  // A function-local static is initialised once, so the eight parts are joined only on the first
  // call.
  static const std::string query = [] {
    std::string q;
    for (const ParteReceita& p : kPartesReceita) {
      // The separator goes before every part but the first, so eight parts are joined by seven "
      // UNION ALL ".
      if (!q.empty()) q += " UNION ALL ";
      // Each part reads: select, a space, the shared FROM clause, a space, then tail.
      q.append(p.select).append(" ").append(kFromReceita).append(" ").append(p.tail);
    }
    return q;
  }();
  return query;
}

}  // namespace tav::budget::sql
