#!/bin/sh
# The tool's PDF export as cron or `su` run it: XDG_RUNTIME_DIR unset, or a
# folder of another user. Qt's complaints about it must not reach stderr.
# Usage: runtime_dir.sh EXE SRC.rtf WORK
set -u
EXE=$1 SRC=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
fail() { echo "FAIL: $*"; exit 1; }
check() {  # label; runs the export with the environment already set
  "$EXE" pdf "$SRC" "$WORK/out.pdf" >"$WORK/stdout" 2>"$WORK/stderr" || fail "$1: exit code $?: $(cat "$WORK/stderr")"
  # A sanitizer build's list of suppressions is not Qt's.
  sed '/^---*$/,$d' "$WORK/stderr" >"$WORK/stderr.qt"
  [ -s "$WORK/stderr.qt" ] && fail "$1: stderr: $(cat "$WORK/stderr")"
  return 0
}
(unset XDG_RUNTIME_DIR; check "no XDG_RUNTIME_DIR") || exit 1
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  mkdir -m 0700 "$WORK/other"
  chown nobody "$WORK/other"
  (XDG_RUNTIME_DIR=$WORK/other; export XDG_RUNTIME_DIR; check "XDG_RUNTIME_DIR of another user") || exit 1
fi
echo ok
