#!/usr/bin/env bash
# Installs, with apt, whatever the build and the tests need and is not yet on the machine.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail
mode=${1:-test}

run_pkgs=(cmake make g++ pkg-config libsdl2-dev libfluidsynth-dev libcairo2-dev libcups2-dev
  librsvg2-dev libpng-dev timgm6mb-soundfont fonts-liberation fonts-sil-andika xvfb)
test_pkgs=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32 libcups2:i386 xdotool xauth
  cups cups-client cups-filters ghostscript poppler-utils sox imagemagick python3 python3-mido
  midicsv libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev x11-apps dpkg-dev)

pkgs=("${run_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${test_pkgs[@]}")

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

if [ "$mode" = test ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
