#!/usr/bin/env bash
# Installs every Debian package the project needs (build, run and test).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev
  libqt6sql6-sqlite libgl-dev libqt6opengl6-dev libxkbcommon-dev libvulkan-dev libxcb1-dev
  libusb-dev libftdi1-dev libxlsxwriter-dev zlib1g-dev pxlib-dev qtkeychain-qt6-dev libshp-dev
  libgtest-dev libgmock-dev
  lrzsz socat xvfb xauth openssl poppler-utils python3-openpyxl
  fonts-dejavu-core fonts-urw-base35 qt6-translations-l10n
  # Qt Multimedia's GStreamer back end plays the voice prompts (WAV): its
  # pipeline elements, the WAV parser and the sound outputs.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio gstreamer1.0-alsa
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
