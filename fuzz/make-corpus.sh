#!/usr/bin/env bash
# Regenerates the fuzz targets' seed inputs, fuzz/corpus/<target>/, with the demo collection
# generator and the format writers: small real inputs (tables, the text file cut small, settings
# files, short sound files, compressed and scrambled files). Builds fuzz-corpus-maker in the fuzz
# build folder (BUILD_DIR, default build-fuzz; see docs/checks.md).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-fuzz}"
cmake --build "$build_dir" --target fuzz-corpus-maker
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A small photograph for the scrambled picture stream: FFmpeg's test pattern as a JPEG.
ffmpeg -v error -f lavfi -i testsrc=size=32x24:rate=1 -frames:v 1 -q:v 10 -y "$work/picture.jpg"
rm -rf fuzz/corpus
# The sound encoders' libraries keep some memory to the end: no leak report for this run.
ASAN_OPTIONS=detect_leaks=0 "$build_dir/fuzz/fuzz-corpus-maker" fuzz/corpus resources/Velmora.txt \
  "$work/picture.jpg"
echo "fuzz/corpus: $(find fuzz/corpus -type f | wc -l) files, $(du -sk fuzz/corpus | cut -f1) KiB"
