// The SQL texts of the budget tables and the allocation lists, as the suite
// has always sent them. The allocation lists used to paste the process key
// after "WHERE S.NUMLIC = "; here the key is the bound parameter :NUMLIC.
#pragma once

#include <string>
#include <string_view>

namespace tav::budget::sql {

// ---------------------------------------------------------------- allocation lists
// Each list query is its text + ":NUMLIC" + kFichaNaoNula + its ORDER BY.

inline constexpr std::string_view kUnidadesOrcamentarias =
    "SELECT DISTINCT F.PODER, F.ORGAO, F.UNIDADE, TABUNIDADE.NOME AS NOME_UNI FROM ICADORC_FIC FI      "
    "INNER JOIN ICADORC I ON I.ID_CADORC = FI.ID_CADORC AND I.ITEM = FI.ITEM      "
    "INNER JOIN ICADORC_COT IC ON IC.ID_CADORC = FI.ID_CADORC AND IC.ITEM = FI.ITEM      "
    "INNER JOIN CADORC S ON S.ID_CADORC = FI.ID_CADORC      "
    "INNER JOIN DESDIS F ON F.FICHA = FI.FICHA      "
    "INNER JOIN TABUNIDADE ON TABUNIDADE.PODER = F.PODER AND TABUNIDADE.ORGAO = F.ORGAO AND "
    "TABUNIDADE.UNIDADE = F.UNIDADE WHERE S.NUMLIC = ";

// Ends at "WHERE S.NUMLIC = " like the unit list, so kNumlicParam, kFichaNaoNula and the ORDER BY
// can follow. The entry uses the five codes and NOME_ACAO, and ORDER BY 1,2,3,4,5 sorts by those
// codes.
inline constexpr std::string_view kFuncionalProgramatica =
    "SELECT DISTINCT F.FUNCAO, F.SUBFUNCAO, F.PROGRAMA, F.PROJATIV, F.ACAO, TABPROJATIV.NOME AS NOME_PROJATIV, "
    "TABACAO.NOME AS NOME_ACAO FROM ICADORC_FIC FI      "
    "INNER JOIN ICADORC I ON I.ID_CADORC = FI.ID_CADORC AND I.ITEM = FI.ITEM      "
    "INNER JOIN ICADORC_COT IC ON IC.ID_CADORC = FI.ID_CADORC AND IC.ITEM = FI.ITEM      "
    "INNER JOIN CADORC S ON S.ID_CADORC = FI.ID_CADORC      "
    "INNER JOIN DESDIS F ON F.FICHA = FI.FICHA      "
    "INNER JOIN TABACAO ON TABACAO.PROJATIV = F.PROJATIV AND TABACAO.ACAO = F.ACAO      "
    "INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = TABACAO.PROJATIV WHERE S.NUMLIC = ";

// DESDIS and TABCATEC are LEFT joined, so a request line whose FICHA has no DESDIS row still
// yields a row, with null F columns. ORDER BY 1,2,3,4,5 sorts by CATEGORIA, GRUPO, MODALIDADE,
// ELEMENTO and DESDOBRO.
inline constexpr std::string_view kElementosDespesa =
    "SELECT DISTINCT        F.CATEGORIA, F.GRUPO, F.MODALIDADE, FI.ELEMENTO, FI.DESDOBRO, F.CATEC, "
    "TC.NOME AS NOME_CATEC FROM ICADORC_FIC FI      "
    "INNER JOIN ICADORC I ON I.ID_CADORC = FI.ID_CADORC AND I.ITEM = FI.ITEM      "
    "INNER JOIN ICADORC_COT IC ON IC.ID_CADORC = FI.ID_CADORC AND IC.ITEM = FI.ITEM      "
    "INNER JOIN CADORC S ON S.ID_CADORC = FI.ID_CADORC      "
    "LEFT JOIN DESDIS F ON F.FICHA = FI.FICHA      "
    "LEFT JOIN TABCATEC TC ON TC.CATEGORIA = F.CATEGORIA AND TC.GRUPO = F.GRUPO AND "
    "TC.MODALIDADE = F.MODALIDADE AND TC.ELEMENTO = FI.ELEMENTO AND TC.DESDOBRO = FI.DESDOBRO "
    "WHERE S.NUMLIC = ";

// Only FICHA is selected, so DISTINCT yields each allocation number once, and ORDER BY 1 sorts
// them.
inline constexpr std::string_view kFichas =
    "SELECT DISTINCT FI.FICHA FROM ICADORC_FIC FI      "
    "INNER JOIN ICADORC I ON I.ID_CADORC = FI.ID_CADORC AND I.ITEM = FI.ITEM      "
    "INNER JOIN ICADORC_COT IC ON IC.ID_CADORC = FI.ID_CADORC AND IC.ITEM = FI.ITEM      "
    "INNER JOIN CADORC S ON S.ID_CADORC = FI.ID_CADORC WHERE S.NUMLIC = ";

// Appended right after "S.NUMLIC = "; Lista binds the process key to this named parameter.
inline constexpr std::string_view kNumlicParam = ":NUMLIC";
// The leading spaces keep it apart from :NUMLIC, so the condition reads "S.NUMLIC = :NUMLIC and
// NOT FI.FICHA IS NULL"; request lines with no allocation number are left out.
inline constexpr std::string_view kFichaNaoNula = "  and NOT FI.FICHA IS NULL ";

// ---------------------------------------------------------------- budget tables

// The revenue by category: eight SELECTs over one FROM clause, joined by
// " UNION ALL " (built once).
const std::string& ReceitaOrcamentaria();

// The first SELECT gives one row per PODER and ORGAO, splitting the sum by whether Funcao is in
// the listed codes through correlated subqueries. The second SELECT adds the TOTAL GERAL row with
// ORDEM 2, which ORDER BY 1 puts last. LayoutOrgao reads zero-based positions 3 to 6 (NOME,
// FISCAL, SEGURIDADE, TOTAL), so the column order here must stay.
inline constexpr std::string_view kDespesasOrgao =
    "SELECT 1 AS \"ORDEM\", A.PODER, A.ORGAO, B.NOME,   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (not C.Funcao in ('08','09','10','77'))   "
    "AND (C.PODER=A.PODER)   AND (C.ORGAO=A.ORGAO)) AS \"FISCAL\",   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (C.Funcao in ('08','09','10','77'))   "
    "AND (C.PODER=A.PODER)   AND (C.ORGAO=A.ORGAO)) AS \"SEGURIDADE\",   "
    "SUM(DOTAC) AS TOTAL FROM DESORC A LEFT JOIN TABORGAO B ON B.PODER=A.PODER AND B.ORGAO=A.ORGAO "
    "GROUP BY A.PODER,A.ORGAO,B.NOME UNION "
    "SELECT 2 AS \"ORDEM\", '','', 'TOTAL GERAL',   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (not C.Funcao in ('08','09','10','77'))) AS \"FISCAL\",   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (C.Funcao in ('08','09','10','77'))) AS \"SEGURIDADE\",   "
    "SUM(DOTAC) AS TOTAL FROM DESORC ORDER BY 1";

// Rows are grouped by FUNCAO, so the CASE puts each function's whole sum in FISCAL or in
// SEGURIDADE and 0 in the other. ORDER BY 1,3 sorts the function rows by name, with the ORDEM 2
// total last. LayoutFuncao reads zero-based positions 2 to 5.
inline constexpr std::string_view kDespesasFuncao =
    "SELECT 1 AS \"ORDEM\", CAST(A.FUNCAO AS VARCHAR(2)) FUNCAO, B.NOME NOMEFUNCAO,    "
    "CASE WHEN NOT A.FUNCAO in ('08','09','10','77') THEN SUM(A.DOTAC)    ELSE 0    END AS \"FISCAL\",    "
    "CASE WHEN A.FUNCAO in ('08','09','10','77') THEN SUM(A.DOTAC)    ELSE 0    END AS \"SEGURIDADE\",   "
    "SUM(A.DOTAC) AS TOTAL FROM DESORC A LEFT JOIN TABFUNCAO B ON B.FUNCAO=A.FUNCAO GROUP BY  A.FUNCAO, B.NOME "
    "UNION SELECT 2 AS \"ORDEM\", '', 'TOTAL GERAL',   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (not C.Funcao in ('08','09','10','77'))) AS \"FISCAL\",   "
    "(SELECT SUM(C.DOTAC)   FROM DESORC C   Where       (C.Funcao in ('08','09','10','77'))) AS \"SEGURIDADE\",   "
    "SUM(DOTAC) AS TOTAL FROM DESORC ORDER BY 1,3";

// Gives one row per source group with its summed DOTAC, plus a total row with ORDEM 2. ORDER BY
// 1,2,4 sorts the groups by FONGRUPO. LayoutFonte reads zero-based positions 2 and 3, FONGRUPODESC
// and DOTAC.
inline constexpr std::string_view kDespesasFonte =
    "SELECT 1 AS \"ORDEM\", A.FONGRUPO,B.FONGRUPODESC, SUM(A.DOTAC) DOTAC FROM DESORC A "
    "LEFT JOIN FONGRUPO B ON A.FONGRUPO=B.FONGRUPO LEFT JOIN FONCODIGO C ON A.FONCODIGO=C.FONCODIGO "
    "GROUP BY A.FONGRUPO,B.FONGRUPODESC UNION "
    "SELECT 2 AS \"ORDEM\", '00' FUNCAO, 'TOTAL GERAL', SUM(A.DOTAC) DOTAC FROM DESORC A ORDER BY 1,2,4";

}  // namespace tav::budget::sql
