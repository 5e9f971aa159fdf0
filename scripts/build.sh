#!/usr/bin/env bash
# Configures and builds one build type into build/<type> (Release by default).
set -euo pipefail
cd "$(dirname "$0")/.."
TYPE="${1:-Release}"
DIR="build/${TYPE,,}"
GENERATOR=()
if command -v ninja >/dev/null 2>&1; then GENERATOR=(-G Ninja); fi
if [ ! -f "$DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE="$TYPE" >/dev/null
fi
cmake --build "$DIR" --parallel "$(nproc)"
