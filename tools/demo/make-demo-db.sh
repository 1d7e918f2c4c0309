#!/usr/bin/env bash
# Creates the two demo databases of the town of Vila Serena and the settings
# files that point to them:
#
#   FOLDER/SIS.FDB                secretariat database (sis.ini "BANCO")
#   FOLDER/ARQ2026/KORV2026.FDB   management database of 2026 (local layout of
#                                 KORV.INI: Caminho_Base_Dados + ARQ<year>/KORV<year>.FDB)
#   FOLDER/sis.ini, FOLDER/KORV.INI   Windows-1252, CR LF
#   FOLDER/modelos/, arquivos/, html/  document folders of sis.ini
#   FOLDER/TABDEF/MENPRO.rvf      body of the budget message template
#
# Usage: tools/demo/make-demo-db.sh [--users] [FOLDER]     (FOLDER: ./demo)
#
# Existing files are replaced. The databases are made with isql-fb through
# Firebird's embedded engine, so no server is needed and any user name is
# accepted. --users also creates, in the Firebird security database, the
# logins the editor uses behind a server: the secretariat user NVXQXT, the
# management user NVXKORV8 and the lock-check user NVXVYP (their grants are
# part of the schema). Their passwords come from TAV_SIS_PASSWORD,
# TAV_KORV_PASSWORD and TAV_LOCK_PASSWORD, which default to the suite's
# built-in values.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
schema="$root/schema"
year=2026

users=0
folder=demo
for arg in "$@"; do
  case "$arg" in
    --users) users=1 ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-demo-db: unknown option $arg" >&2; exit 2 ;;
    *) folder=$arg ;;
  esac
done

isql=$(command -v isql-fb || command -v isql || true)
if [[ -z "$isql" ]]; then
  echo "make-demo-db: isql-fb not found (Debian package firebird3.0-utils)" >&2
  exit 1
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
sis_db="$folder/SIS.FDB"
korv_dir="$folder/ARQ$year"
korv_db="$korv_dir/KORV$year.FDB"
mkdir -p "$korv_dir" "$folder/modelos" "$folder/arquivos" "$folder/html" "$folder/TABDEF"

# A database path goes into SQL between single quotes.
case "$folder" in *"'"*)
  echo "make-demo-db: the folder name must not contain a single quote" >&2; exit 2 ;;
esac

# Runs a script through isql-fb with UTF-8 as the client character set, so
# that the UTF-8 files are stored as WIN1252. Stops at the first error.
run_isql() {
  "$isql" -q -b -ch UTF8 -i "$1" >/dev/null
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

gfix=$(command -v gfix || true)

make_db() {  # path, schema file, demo file
  rm -f "$1"
  cat > "$tmp/create.sql" <<SQL
CREATE DATABASE '$1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;
SQL
  cat > "$tmp/load.sql" <<SQL
SET NAMES UTF8;
CONNECT '$1' USER 'SYSDBA';
INPUT '$2';
INPUT '$3';
COMMIT;
SQL
  # Without forced writes the load takes a second instead of half a minute;
  # a demo database can afford that.
  if ! run_isql "$tmp/create.sql" ||
     { [[ -n "$gfix" ]] && ! "$gfix" -write async -user SYSDBA "$1"; } ||
     ! run_isql "$tmp/load.sql"; then
    rm -f "$1"
    echo "make-demo-db: could not create $1" >&2
    exit 1
  fi
  chmod 0666 "$1"
}

make_db "$sis_db" "$schema/secretariat.sql" "$schema/demo_secretariat.sql"
make_db "$korv_db" "$schema/management.sql" "$schema/demo_management.sql"
cp "$here/MENPRO.rvf" "$folder/TABDEF/MENPRO.rvf"

# INI files of the suite: Windows-1252 with CR LF line ends.
write_ini() {  # target; lines on stdin
  sed 's/$/\r/' | iconv -f UTF-8 -t WINDOWS-1252 > "$1"
}

# EMBARCADO=S: the editor opens Caminho_Base_Dados + BANCO with the embedded
# engine instead of the server text localhost/3050:...
write_ini "$folder/sis.ini" <<INI
[SIS]
EMBARCADO=S
Servidor=localhost
PORTA=3050
SO_Servidor=LINUX
Caminho_Base_Dados=$folder/
Diretorio_Servidor=$folder/
BANCO=SIS.FDB
Documentos_Modelo=$folder/modelos/
Documentos_Arquivo=$folder/arquivos/
ArquivosHTML=$folder/html/
CARREGAR_DICIONARIO=N
INI

write_ini "$folder/KORV.INI" <<INI
[KORV]
Ano=$year
Servidor=
SO_Servidor=LINUX
Caminho_Base_Dados=$folder/
Diretorio_Servidor=$folder/
TERMINAL_SERVICES=N

[KORV_DOC_COMPRAS]
NRO_SESSAO=1
NRO_FORNECEDOR=
NRO_LICITACAO=1
NRO_PROCLIC=000012/26
CHAVE=000012/26
INVISIVEL=N
ADT_TERMO=
ADT_DTLAN=
CARREGAR_DICIONARIO=N
INI

if (( users )); then
  # The statements go through a private file, never the command line.
  umask 077
  {
    echo "SET NAMES UTF8;"
    echo "CONNECT '$sis_db' USER 'SYSDBA';"
    for login in "NVXQXT:${TAV_SIS_PASSWORD:-brelun}" \
                "NVXKORV8:${TAV_KORV_PASSWORD:-wubo}" \
                "NVXVYP:${TAV_LOCK_PASSWORD:-zqv}"; do
      user=${login%%:*}
      pass=${login#*:}
      echo "CREATE OR ALTER USER $user PASSWORD '${pass//\'/\'\'}' USING PLUGIN Srp;"
    done
    echo "COMMIT;"
  } > "$tmp/users.sql"
  if ! run_isql "$tmp/users.sql"; then
    echo "make-demo-db: could not create the server logins (they are written through" \
         "the embedded engine, which fails while a Firebird server holds the security database)" >&2
    exit 1
  fi
  echo "Created the logins NVXQXT, NVXKORV8 and NVXVYP."
fi

echo "Demo databases in $folder: SIS.FDB, ARQ$year/KORV$year.FDB, sis.ini, KORV.INI"
