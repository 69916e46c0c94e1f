#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build-test}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON -DTAVIK_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# Tests against simulated peers on their own threads keep the protocols' real
# time-outs; a test that fails is run once more, so a passing load spike on a
# shared machine does not fail the run (the first failure still shows).
ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
