#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (CTest over GoogleTest).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh Release
cd build/release
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
