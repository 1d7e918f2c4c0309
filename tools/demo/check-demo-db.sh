#!/usr/bin/env bash
# Builds the demo databases in a temporary folder, runs against them every SQL
# text the editor sends (queries_secretariat.sql, queries_management.sql) and
# checks what a few of them return. Exit status 0 when all of it passes;
# every failure is reported on stderr.
#
# Usage: tools/demo/check-demo-db.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
isql=$(command -v isql-fb || command -v isql || true)
if [[ -z "$isql" ]]; then
  echo "check-demo-db: isql-fb not found (Debian package firebird3.0-utils)" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
demo="$tmp/demo"
sis="$demo/SIS.FDB"
korv="$demo/ARQ2026/KORV2026.FDB"
failures=0

fail() {
  echo "check-demo-db: FAIL: $*" >&2
  failures=$((failures + 1))
}

# Checks of what a query returns. They are collected first and then run in
# one isql session per database (starting the engine is the slow part).
check_names=(); check_dbs=(); check_sqls=(); check_wants=()
expect() {  # description, database, query, expected rows ("a|b" per line)
  check_names+=("$1"); check_dbs+=("$2"); check_sqls+=("$3"); check_wants+=("$4")
}

# Prints "<check number><TAB><row>" for each row of each check on the
# database, values of a row joined by "|" and trimmed.
run_checks_on() {  # database
  local i
  {
    printf 'SET NAMES UTF8;\nSET LIST ON;\n'
    for i in "${!check_sqls[@]}"; do
      [[ "${check_dbs[$i]}" == "$1" ]] || continue
      printf "SELECT '#check %d' AS MARK FROM RDB\$DATABASE;\n%s;\n" "$i" "${check_sqls[$i]}"
    done
  } | "$isql" -q -ch UTF8 -user SYSDBA "$1" 2>&1 |
    awk '/^[[:space:]]*$/ { flush(); next }
         { sub(/^[^[:space:]]+[[:space:]]+/, ""); sub(/[[:space:]]+$/, "")
           row = (row == "" ? $0 : row "|" $0) }
         function flush() {
           if (row ~ /^#check [0-9]+$/) { split(row, w, " "); cur = w[2] }
           else if (row != "") print cur "\t" row
           row = ""
         }
         END { flush() }'
}

run_checks() {
  local db i got
  for db in "$sis" "$korv"; do
    run_checks_on "$db" > "$tmp/checks.out"
    for i in "${!check_sqls[@]}"; do
      [[ "${check_dbs[$i]}" == "$db" ]] || continue
      got=$(awk -F'\t' -v i="$i" '$1 == i { print $2 }' "$tmp/checks.out")
      if [[ "$got" != "${check_wants[$i]}" ]]; then
        fail "${check_names[$i]}"
        printf '  expected: %s\n  got:      %s\n' "${check_wants[$i]//$'\n'/ / }" "${got//$'\n'/ / }" >&2
      fi
    done
  done
  check_names=(); check_dbs=(); check_sqls=(); check_wants=()
}

# Building twice into the same folder must replace the files.
"$here/make-demo-db.sh" "$demo" >/dev/null
"$here/make-demo-db.sh" "$demo" >/dev/null || { fail "second build into the same folder"; exit 1; }
[[ -f "$sis" && -f "$korv" ]] || { fail "databases missing after the build"; exit 1; }

# Before the queries below move it: the next template catalogue code follows
# the demo's models.
expect "the template catalogue generator is past the demo rows" "$korv" \
  "SELECT CAST(GEN_ID(GEN_MODELO_RTF,1)AS INTEGER) AS COD FROM RDB\$DATABASE" "7"
run_checks

# Every text of the editor runs without error.
for pair in "secretariat:$sis" "management:$korv"; do
  name=${pair%%:*}
  db=${pair#*:}
  log="$tmp/$name.log"
  if ! "$isql" -q -b -ch UTF8 -user SYSDBA "$db" -i "$here/queries_$name.sql" >"$log" 2>&1 ||
     grep -q -e 'Statement failed' -e 'SQLSTATE' "$log"; then
    fail "queries_$name.sql:"
    grep -B2 -A6 -e 'Statement failed' -e 'SQLSTATE' "$log" >&2 || tail -20 "$log" >&2
  fi
done

# ---- Secretariat -----------------------------------------------------------

expect "the secretariat database uses WIN1252" "$sis" \
  "SELECT TRIM(RDB\$CHARACTER_SET_NAME) FROM RDB\$DATABASE" "WIN1252"
expect "accented names are stored as WIN1252, one byte a letter" "$sis" \
  "SELECT OCTET_LENGTH(NOME_VER), NOME_VER FROM WQ_VEREADORES WHERE CODIGO_VER IN (1, 8) ORDER BY 1" \
  "18|Ana Lúcia Ferreira
19|Joana D'Arc Ribeiro"
expect "a batch comes in document number order" "$sis" \
  "SELECT D.COD_EMP_DOC, D.ANO_DOC, D.TIPO_DOC, D.NUMERO_DOC
FROM WQ_DOC D
WHERE D.LOTE_DOC =1
ORDER BY D.NUMERO_DOC" \
  "1|2026|2|3
1|2026|2|5
1|2026|2|7"
authors=$(sed -n '/^-- Authors of a document (cdsAutores)/,/;$/p' "$here/queries_secretariat.sql" | sed '1d;$s/;$//' | sed 's/INDICE_AUT = 2/INDICE_AUT = 1/g')
expect "authors of a document: councillor, then the directing board" "$sis" "$authors" \
  "1|Ana Lúcia Ferreira|VEREADOR
1|MESA DIRETORA|MESA DIRETORA"
expect "author names fit the 60 characters the list of authors casts them to" "$sis" \
  "SELECT TRIM(RF.RDB\$FIELD_NAME), F.RDB\$CHARACTER_LENGTH FROM RDB\$RELATION_FIELDS RF JOIN RDB\$FIELDS F ON F.RDB\$FIELD_NAME = RF.RDB\$FIELD_SOURCE WHERE RF.RDB\$FIELD_NAME IN ('NOME_VER', 'NOME_SEC', 'NOME_PRS', 'DESCRICAO_COM') ORDER BY 1" \
  "DESCRICAO_COM|60
NOME_PRS|60
NOME_SEC|60
NOME_VER|60"
expect "templates exist for the law, decree, ordinance and letter types" "$sis" \
  "SELECT TIPO_RTF FROM WQ_RTF WHERE ANO_RTF = '9999' AND NUMERO_RTF = 0 AND TEXTO_RTF STARTING WITH '{\\rtf1\\ansi\\ansicpg1252' ORDER BY 1" \
  "1
2
3
4"
expect "the contact of a document resolves its street, district and town" "$sis" \
  "SELECT GR_CONTRIBUINTES.NOME_CNT, ABRE_TIP_CEP, NOME_LOG, GR_BAIRRO.NOME_BAI, GR_CIDADE.NOME_CID FROM GR_CONTRIBUINTES LEFT JOIN GR_CIDADE ON GR_CIDADE.COD_CID = GR_CONTRIBUINTES.COD_CID_CNT LEFT JOIN GR_BAIRRO ON GR_BAIRRO.COD_EMP_BAI = GR_CONTRIBUINTES.COD_EMP_CNT AND GR_BAIRRO.COD_BAI = GR_CONTRIBUINTES.COD_BAI_CNT LEFT JOIN GR_LOGRA ON GR_LOGRA.COD_EMP_LOG = GR_CONTRIBUINTES.COD_EMP_CNT AND GR_LOGRA.COD_LOG = GR_CONTRIBUINTES.COD_LOG_CNT LEFT JOIN CEP_TIPOLOGIA ON COD_TIP_CEP = COD_TPL_LOG where GR_CONTRIBUINTES.COD_CNT = '1'" \
  "Marina Teixeira Gonçalves|R.|das Flores|Jardim das Acácias|Vila Serena"
expect "the document search matches accented words in capitals" "$sis" \
  "SELECT A.NUMERO_DOC, A.ANO_DOC FROM WQ_DOC A WHERE A.COD_EMP_DOC = 1 and A.STATUS_DOC = 'S'  AND  (Upper(A.EMENTA_DOC) LIKE '%ÁGUA%') AND (Upper(A.EMENTA_DOC) LIKE '%CONSCIENTIZAÇÃO%')" \
  "13|2026"
expect "the search keeps accents apart" "$sis" \
  "SELECT COUNT(*) FROM WQ_DOC A WHERE (Upper(A.EMENTA_DOC) LIKE '%CONSCIENTIZACAO%')" "0"

# ---- Management ------------------------------------------------------------

expect "the management database uses WIN1252" "$korv" \
  "SELECT TRIM(RDB\$CHARACTER_SET_NAME) FROM RDB\$DATABASE" "WIN1252"
expect "the process opens with its session label and last session" "$korv" \
  "SELECT L.NUMLIC, (SELECT 'Sessão: ' || TRIM(S.SESSAO) FROM CADLIC_SESSAO S INNER JOIN CADLIC A ON A.NUMLIC = S.NUMLIC WHERE S.NUMLIC = L.NUMLIC AND A.MODLIC = 'PP01' AND S.SESSAO = 1) AS SESSAO, (SELECT MAX(CADLIC_SESSAO.SESSAO) FROM CADLIC_SESSAO WHERE CADLIC_SESSAO.NUMLIC = L.NUMLIC) AS ULT_SESSAO FROM CADLIC L WHERE L.PROCLIC = '000012/26'" \
  "1|Sessão: 1|1"
expect "process and contract documents and their templates" "$korv" \
  "SELECT NUMERO, TIPO, CHAVE, DIGITADO FROM DOCUMENTOS_RTF WHERE TIPO IN (1, 4) ORDER BY TIPO, NUMERO" \
  "0|1|000000/00|0
1|1|000012/26|1
7|1|000018/26|1
0|4|000000/00|1
4|4|000007/26|1"
# Processes 1 and 3 are judged by item, process 2 by the global price of each lot.
expect "the kind of judgement of each process (TIPOLIC)" "$korv" \
  "SELECT CADLIC.NUMLIC, CASE   WHEN ((CADLIC.DISCR7 LIKE '%GLOBAL%') AND (COALESCE((SELECT FIRST 1 I.NUMLIC FROM CADPROLIC I WHERE I.NUMLIC = CADLIC.NUMLIC AND (I.LOTELIC IS NULL)), '') = '')) THEN 'LOTE'   WHEN (CADLIC.DISCR7 LIKE '%GLOBAL%') THEN 'GLOBAL'   ELSE 'ITEM' END AS TIPOLIC  FROM CADLIC ORDER BY 1" \
  "1|ITEM
2|LOTE
3|ITEM"
expect "the winner of a lot bids on its total" "$korv" \
  "SELECT FIRST 1 CADPRO_LANCE.CODIF, CADPRO_LANCE.VATOL FROM CADPRO_LANCE WHERE CADPRO_LANCE.NUMLIC = 2 AND CADPRO_LANCE.SESSAO = 1 AND CADPRO_LANCE.ITEMP = 3 AND CADPRO_LANCE.STATUS IN ('F', 'N', 'L') ORDER BY CADPRO_LANCE.SESSAO DESC, CADPRO_LANCE.RODADA DESC, CADPRO_LANCE.SUBEM DESC, CADPRO_LANCE.STATUS" \
  "102|19600.00000000000"
expect "the contract template is marked as a contract" "$korv" \
  "SELECT TRIM(CONTROLE) FROM MODELO_RTF WHERE CODIGO = 4" "CONTRATO"
# Item 3: the disqualified bidder 103 bid lowest; only bids of qualified
# bidders count for the closed-bidding list, every bid for the bid list.
winner() {  # title prefix in queries_management.sql
  sed -n "/^-- $1/,/;\$/p" "$here/queries_management.sql" | sed '1d;$s/;$//' |
    sed 's/^SELECT FIRST 1 CADPRO_LANCE.SESSAO, .* FROM CADPRO_LANCE /SELECT FIRST 1 CADPRO_LANCE.CODIF, CADPRO_LANCE.STATUS FROM CADPRO_LANCE /' |
    sed 's/ GROUP BY .* ORDER BY / GROUP BY CADPRO_LANCE.SESSAO, CADPRO_LANCE.RODADA, CADPRO_LANCE.SUBEM, CADPRO_LANCE.STATUS, CADPRO_LANCE.CODIF ORDER BY /'
}
expect "winning bid among qualified bidders" "$korv" "$(winner 'Winning bid, ITENS_ENC by item')" "101|L"
expect "winning bid among every bidder" "$korv" "$(winner 'Winning bid, ITENS_LANCE by item')" "103|F"
expect "budget revenue and expenses balance" "$korv" \
  "SELECT (SELECT SUM(A.TOTOR) FROM RECORC A), (SELECT SUM(DOTAC) FROM DESORC) FROM RDB\$DATABASE" \
  "34750000.00|34750000.00"
expect "the allocations of the process" "$korv" \
  "SELECT DISTINCT FI.FICHA FROM ICADORC_FIC FI      INNER JOIN ICADORC I ON I.ID_CADORC = FI.ID_CADORC AND I.ITEM = FI.ITEM      INNER JOIN ICADORC_COT IC ON IC.ID_CADORC = FI.ID_CADORC AND IC.ITEM = FI.ITEM      INNER JOIN CADORC S ON S.ID_CADORC = FI.ID_CADORC WHERE S.NUMLIC = 1  and NOT FI.FICHA IS NULL ORDER BY 1 " \
  "15
16"

run_checks

# ---- Settings files -----------------------------------------------------------

ini_value() {  # file, key
  tr -d '\r' < "$1" | iconv -f WINDOWS-1252 -t UTF-8 | sed -n "s/^$2=//p" | head -1
}
for ini in sis.ini KORV.INI; do
  f="$demo/$ini"
  if [[ ! -f "$f" ]]; then fail "$ini missing"; continue; fi
  lines=$(wc -l < "$f")
  crlf=$(grep -c $'\r$' "$f" || true)
  [[ "$lines" -gt 0 && "$lines" == "$crlf" ]] || fail "$ini lines do not all end in CR LF"
done
[[ "$(ini_value "$demo/sis.ini" EMBARCADO)" == "S" &&
   "$(ini_value "$demo/sis.ini" Caminho_Base_Dados)$(ini_value "$demo/sis.ini" BANCO)" == "$sis" ]] ||
  fail "sis.ini does not lead to SIS.FDB through the embedded engine"
year=$(ini_value "$demo/KORV.INI" Ano)
[[ "$(ini_value "$demo/KORV.INI" Caminho_Base_Dados)ARQ$year/KORV$year.FDB" == "$korv" ]] ||
  fail "KORV.INI does not lead to ARQ$year/KORV$year.FDB"
[[ -z "$(ini_value "$demo/KORV.INI" Servidor)" ]] || fail "KORV.INI names a server"

if (( failures )); then
  echo "check-demo-db: $failures check(s) failed" >&2
  exit 1
fi
echo "check-demo-db: demo databases and editor queries OK"
