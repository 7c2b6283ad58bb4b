#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo collection and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
if [ -x build/tools/make-demo-disc ]; then
  build/tools/make-demo-disc --edition 101 --code -18345 --out build/demo-disc
  cp resources/Velmora.txt build/demo-disc/
  cd build/demo-disc
  exec ../src/app/velmora "$@"
fi
exec build/src/app/velmora "$@"
