#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (run as root).
# With --list it only prints their names.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n libqt6opengl6-dev libqcustomplot-dev libjpeg62-turbo-dev libudev-dev libftdi1-dev qt6-connectivity-dev
  libasound2-dev
  libv4l-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-xlrd python3-pil python3-scipy sox ffmpeg unrtf srecord
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${packages[@]}"
fi
