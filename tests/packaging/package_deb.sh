#!/usr/bin/env bash
# Builds the Debian package of a build tree with cpack, unpacks it into a
# scratch root (dpkg -x) and runs the programs from there; checks that the
# package holds what a site needs and declares what it depends on.
# Usage: package_deb.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build=$1 work=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/root"
# The install step builds the man pages and examples it needs.
cmake --build "$build" --target tav_man_pages tav_examples >/dev/null
( cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ) ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
shopt -s nullglob
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || fail "expected one .deb in $work/out, found ${#debs[@]}"
deb=${debs[0]}
dpkg-deb -x "$deb" "$work/root"
root=$work/root

# The three programs answer from the unpacked root.
for program in tavernel tavernel-editor tavernel-host; do
  [ -x "$root/usr/bin/$program" ] || fail "no /usr/bin/$program in the package"
  out=$("$root/usr/bin/$program" --version 2>"$work/stderr") || fail "$program --version: exit $?: $(cat "$work/stderr")"
  [ "$out" = "$program $version" ] || fail "$program --version printed [$out]"
done

for f in usr/share/man/man1/tavernel.1.gz usr/share/man/man1/tavernel-editor.1.gz \
    usr/share/man/man1/tavernel-host.1.gz usr/share/applications/tavernel-editor.desktop \
    usr/share/icons/hicolor/scalable/apps/tavernel-editor.svg usr/share/doc/tavernel/instalacao.md \
    usr/share/doc/tavernel/examples/sis.ini usr/share/doc/tavernel/examples/KORV.INI; do
  [ -s "$root/$f" ] || fail "the package has no $f"
done
# Manual pages that man can format without warnings.
for page in tavernel tavernel-editor tavernel-host; do
  if command -v groff >/dev/null; then
    warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -K utf8 -man -Tutf8 -ww -z 2>&1) ||
      fail "$page.1: $warnings"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  fi
done
# The example settings are the suite's kind of file: CR LF line ends.
grep -q $'\r$' "$root/usr/share/doc/tavernel/examples/sis.ini" || fail "examples/sis.ini has no CR LF line ends"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libfbclient2 libqt6widgets6 libqt6svg6 libemf2svg1 libwmf-0.2-7 hunspell-pt-br breeze-icon-theme qt6-translations-l10n; do
  [[ ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *libreoffice-writer-nogui* ]] || fail "Recommends lacks libreoffice-writer-nogui: $recommends"
echo "ok: $(basename "$deb")"
