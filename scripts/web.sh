#!/usr/bin/env bash
# The browser build. Sets up what it needs (scripts/setup.sh --web: Debian packages, and the
# libraries' Debian source packages built once for WebAssembly into build/web-deps), builds the
# engine, services, game and content for WebAssembly into build/web-cmake, and plays the seeded
# first level of docs/shots.json headless in node with them. There is no page yet.
# Once build/web holds the page, it is made a phone app (scripts/web/phone.sh) and `--lan` serves
# it to phones on the local network over HTTPS (scripts/web/serve-lan.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web
export NODE_PATH=/usr/share/nodejs
scripts/web/build-deps.sh
GENERATOR=()
if command -v ninja >/dev/null 2>&1; then GENERATOR=(-G Ninja); fi
if [ ! -f build/web-cmake/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web-cmake "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DKF_BUILD_TESTS=OFF \
    -DKF_BUILD_BENCH=OFF >build/web-cmake.log 2>&1 || { cat build/web-cmake.log >&2; exit 1; }
fi
BUILD_ID=$(scripts/web/build-id.sh build/web-cmake)
cmake --build build/web-cmake --parallel "${KF_WEB_JOBS:-4}" --target ketterfall_headless kf_engine_render
(cd build/web-cmake && node --no-experimental-fetch ketterfall_headless.js)
if [ -f build/web/index.html ]; then scripts/web/phone.sh build/web "$BUILD_ID"; fi
[ "${1:-}" = "--lan" ] && exec scripts/web/serve-lan.sh build/web
exit 0
