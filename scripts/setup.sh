#!/usr/bin/env bash
# Installs what Kestrune needs to build, test and run, from Debian's packages only.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-image-formats-plugins qt6-qpa-plugins
  qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  ffmpeg
  libzip-dev zipcmp zipmerge ziptool
  libxml2-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mame mame-tools
  xvfb xauth openbox x11-utils fonts-dejavu-core time bc
  clang libfuzzer-14-dev
  dpkg-dev file binutils gzip lintian appstream desktop-file-utils man-db xdotool ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
