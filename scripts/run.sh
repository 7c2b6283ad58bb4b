#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo collection and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
if [ -x build/tools/make-demo-disc ]; then
  build/tools/make-demo-disc --edition 101 --code -18345 --out build/demo-disc
  cp resources/Velmora.txt build/demo-disc/
  # The demo's audio CD that is not on the disc plays from its CUE/BIN image, which stands in
  # for a drive: name the images in the settings beside the program unless they name some.
  ini=build/src/app/Velmora.ini
  images="$(ls -1 "$PWD"/build/demo-disc/cd-images/*.cue 2>/dev/null | paste -sd ';' || true)"
  if [ -n "$images" ] && ! grep -qs '^Audio CD Images=' "$ini"; then
    if grep -qs '^\[GENERAL\]' "$ini"; then
      sed -i "/^\[GENERAL\]/a Audio CD Images=$images" "$ini"
    else
      printf '[GENERAL]\r\nAudio CD Images=%s\r\n' "$images" >>"$ini"
    fi
  fi
  cd build/demo-disc
  exec ../src/app/velmora "$@"
fi
exec build/src/app/velmora "$@"
