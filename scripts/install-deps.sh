#!/usr/bin/env bash
# Installs, with apt, whatever the build and the tests need and is not yet on the machine, and
# with npm the browser program's JavaScript (w32/drv/web/package-lock.json).
# Usage: scripts/install-deps.sh run|web|test|bench   (web: what ./run --web needs; test:
# everything ./test needs; bench: the native and Windows tests' packages and the peer that
# tests/bench/run.sh measures against)
set -euo pipefail
mode=${1:-test}

run_pkgs=(cmake make g++ pkg-config libsdl2-dev libfluidsynth-dev libcairo2-dev libcups2-dev
  librsvg2-dev libpng-dev timgm6mb-soundfont fonts-liberation fonts-sil-andika xvfb xdg-user-dirs)
test_pkgs=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32 libcups2:i386 xdotool xauth
  cups cups-client cups-filters ghostscript poppler-utils sox imagemagick python3 python3-mido
  midicsv locales libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev x11-apps dpkg-dev
  wixl desktop-file-utils)
web_pkgs=(emscripten nodejs python3)
web_test_pkgs=(chromium firefox-esr webkit2gtk-driver)
bench_pkgs=(tuxpaint)
# Some node packages bring their own npm.
command -v npm >/dev/null || web_pkgs+=(npm)

pkgs=("${run_pkgs[@]}")
[ "$mode" = web ] && pkgs+=("${web_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${test_pkgs[@]}" "${web_pkgs[@]}" "${web_test_pkgs[@]}")
[ "$mode" = bench ] && pkgs+=("${test_pkgs[@]}" "${bench_pkgs[@]}")

# The browser program's JavaScript from the npm registry, as the lock file pins it (the synth,
# and the browser driver of the tests), again whenever the lock file changes.
npm_install() {
  local dir=w32/drv/web
  [ "$mode" = run ] || [ "$mode" = bench ] && return 0
  if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"; then
    (cd "$dir" && npm ci --no-audit --no-fund >/dev/null && cp package-lock.json node_modules/.installed-lock.json)
  fi
}
trap npm_install EXIT

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

if [ "$mode" != run ] && [ "$mode" != web ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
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
