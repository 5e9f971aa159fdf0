#!/usr/bin/env bash
# Sets up, builds and plays: a window when a display is present, otherwise one headless autoplay
# level whose summary is printed. Extra arguments go to the program (see `ketterfall --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh Release >/dev/null
EXE=build/release/ketterfall
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ $# -gt 0 ]; then
  exec "$EXE" "$@"
fi
REPORT="$(mktemp -t ketterfall-report.XXXXXX.json)"
status=0
"$EXE" --headless --report "$REPORT" || status=$?
echo "Run summary ($REPORT):"
cat "$REPORT"
exit "$status"
