#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests, its benchmarks and its package need.
# Usage: scripts/install-deps.sh [--screenshots]
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libsqlite3-dev libicu-dev libxlsxwriter-dev libsodium-dev libssl-dev
  fonts-ipaexfont
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  unzip
  python3
  dpkg-dev fakeroot desktop-file-utils appstream
)
# The manual's screenshots (scripts/manual-screenshots.sh) also drive the screens.
if [ "${1:-}" = "--screenshots" ]; then packages+=(xdotool imagemagick); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
