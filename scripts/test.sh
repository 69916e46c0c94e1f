#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh [ctest arguments]            with AddressSanitizer and UBSan (Debug), as CI runs it
#   scripts/test.sh --release [ctest arguments]  optimised (RelWithDebInfo), without sanitizers
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
if [ "${1:-}" = "--release" ]; then
  shift
  export BUILD_DIR=${BUILD_DIR:-$root/build-release}
  "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_SANITIZE=OFF -DTAVIK_TESTS=ON -DTAVIK_BENCH=OFF
else
  export BUILD_DIR=${BUILD_DIR:-$root/build-test}
  # Line tables only (-g1): the sanitizers' reports keep file and line, the
  # compiler writes a fraction of the debug information.
  "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTAVIK_SANITIZE=ON -DTAVIK_TESTS=ON -DTAVIK_BENCH=OFF
fi
export QT_QPA_PLATFORM=offscreen
# A slot that writes into a test's finished stack frame fails the run instead
# of passing by chance.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_stack_use_after_return=1
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
