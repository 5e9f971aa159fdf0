#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (the page, its script, the .wasm and the
# packaged content: a static folder any web host can serve) and serves it on
# http://127.0.0.1:8000. `--build-only` builds and stops; `--lan` serves it to phones on the local
# network over HTTPS (scripts/web/serve-lan.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web
export NODE_PATH=/usr/share/nodejs
scripts/web/build-deps.sh
if [ ! -f build/web-cmake/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DKF_BUILD_TESTS=OFF \
    -DKF_BUILD_BENCH=OFF >build/web-cmake.log 2>&1 || { cat build/web-cmake.log >&2; exit 1; }
fi
BUILD_ID=$(scripts/web/build-id.sh build/web-cmake)
cmake --build build/web-cmake --parallel "${KF_WEB_JOBS:-4}" --target ketterfall_web
scripts/web/package.sh build/web-cmake build/web
scripts/web/phone.sh build/web "$BUILD_ID"
[ "${1:-}" = "--build-only" ] && exit 0
[ "${1:-}" = "--lan" ] && exec scripts/web/serve-lan.sh build/web
echo "web: serving build/web on http://127.0.0.1:8000 (Ctrl-C stops)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web
