#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and run.
# Skips what is already installed; works as root and through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  libsdl2-dev librubberband-dev
  libcdio-dev libcdio-cdda-dev libcdio-paranoia-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  gmt-gshhg-low libnetcdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  espeak-ng sox ffmpeg rsync xdg-utils
  fonts-liberation
  xvfb xauth x11-apps x11-utils imagemagick xdotool openbox
  at-spi2-core python3-pyatspi dbus-x11
  qt6-webengine-dev
  desktop-file-utils appstream genisoimage fuseiso
  libxml2-utils
  dbus dbus-bin playerctl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
