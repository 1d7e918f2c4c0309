#!/bin/sh
# The tool on a disk that is really full: each output type is written over
# an earlier good copy on a tiny tmpfs that a filler has filled. The tmpfs
# lives in a private mount namespace (root only; skipped elsewhere).
# Usage: full_disk_cli.sh EXE SRC.rtf WORK
set -u
EXE=$1 SRC=$2 WORK=$3
if [ -z "${TAV_PRIVATE_MOUNTS:-}" ]; then
  unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace here"; exit 77; }
  TAV_PRIVATE_MOUNTS=1 exec unshare -m --propagation private sh "$0" "$@"
fi
rm -rf "$WORK"
mkdir -p "$WORK/full"
mount -t tmpfs -o size=64k tmpfs "$WORK/full" 2>/dev/null || { echo "skipped: cannot mount a tmpfs"; exit 77; }

fail() {
  echo "FAIL: $*"
  exit 1
}

for ext in pdf rtf html txt; do
  out="$WORK/full/out.$ext"
  printf 'earlier good copy of %s\n' "$ext" >"$out"
  cp "$out" "$WORK/earlier"
  dd if=/dev/zero of="$WORK/full/filler" bs=1k 2>/dev/null
  if [ "$ext" = pdf ]; then
    "$EXE" pdf "$SRC" "$out" >"$WORK/stdout" 2>"$WORK/stderr"
  else
    "$EXE" converter "$SRC" "$out" >"$WORK/stdout" 2>"$WORK/stderr"
  fi
  rc=$?
  [ "$rc" -eq 1 ] || fail "$ext: exit code $rc, expected 1; stdout: $(cat "$WORK/stdout")"
  grep -qF "$out" "$WORK/stderr" || fail "$ext: stderr does not name $out: $(cat "$WORK/stderr")"
  grep -qF "No space left on device" "$WORK/stderr" || fail "$ext: stderr gives no reason: $(cat "$WORK/stderr")"
  cmp -s "$out" "$WORK/earlier" || fail "$ext: the earlier copy changed"
  left=$(ls -A "$WORK/full" | tr '\n' ' ')
  [ "$left" = "filler out.$ext " ] || fail "$ext: the folder holds [$left]"
  rm -f "$WORK/full/filler" "$out"
done
echo "full disk: pdf rtf html txt fail cleanly"
