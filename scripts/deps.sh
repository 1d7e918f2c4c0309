#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
  qt6-base-dev qt6-translations-l10n libgl-dev poppler-utils fonts-liberation
  libreoffice-writer-nogui
  libhunspell-dev hunspell-pt-br
  breeze-icon-theme libqt6svg6 qt6-svg-dev libemf2svg-dev libwmf-dev
  util-linux
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
