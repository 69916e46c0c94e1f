#!/usr/bin/env bash
# Sets up, builds and starts TAVIK0 (or Sentrel: scripts/run.sh sentrel).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=TAVIK0
if [ "${1:-}" = "sentrel" ] || [ "${1:-}" = "Sentrel" ]; then
  program=Sentrel
  shift
fi
"$root/scripts/setup.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_TESTS=OFF -DTAVIK_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found. Run it under a virtual X server instead:" >&2
  hint="xvfb-run -a $0"
  [ "$program" = Sentrel ] && hint+=" sentrel"
  echo "  $hint${*:+ $*}" >&2
  exit 1
fi
exec "$BUILD_DIR/$program" "$@"
