#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# --sanitize: the same with AddressSanitizer (and LeakSanitizer) and UndefinedBehaviorSanitizer,
# built apart in build-sanitize; any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
cmake_args=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build_dir=build-sanitize
    # Warnings stay errors in the plain build only: gcc's -Wmaybe-uninitialized misfires on
    # std::regex's std::function under ASan.
    cmake_args=(-DVELMORA_SANITIZE=address,undefined -DVELMORA_WERROR=OFF)
    # Set before the build too: listing the tests of a program runs it.
    # allocator_may_return_null: an impossible allocation fails as it does without ASan (the
    # shared-memory test asks for one) instead of ending the program.
    export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    ;;
  *)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
bash scripts/setup-debian.sh
BUILD_DIR="$build_dir" bash scripts/build.sh "${cmake_args[@]}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300
