#!/usr/bin/env bash
# Makes the built web folder a phone app (manifest, icons, offline worker, the page's phone
# layer; see scripts/web/add_phone.py). The icons are cut from the desktop program's own
# offscreen screenshot of the first level, so the desktop program is built first if it is not.
# Usage: phone.sh WEB_FOLDER BUILD_ID
set -euo pipefail
cd "$(dirname "$0")/../.."
FOLDER="$1"
ID="$2"
GAME=build/release/ketterfall
if [ ! -x "$GAME" ]; then
  [ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --parallel "${KF_WEB_JOBS:-4}" --target ketterfall
fi
at=$(/usr/bin/python3 -c 'import json; print(json.load(open("content/web/app.json"))["icon"]["at"])')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$GAME" --screenshot "$tmp/shot.png" --screenshot-at "$at" --size 1080x1920 --script docs/shots.json \
  --data-dir "$tmp/data" --log-level error
/usr/bin/python3 scripts/web/add_phone.py "$FOLDER" --build-id "$ID" --icon-shot "$tmp/shot.png"
