#!/usr/bin/env bash
# Prints this source tree's build id (the commit, and a hash of uncommitted changes if any) and,
# given the web build folder, writes it where the wasm's compile picks it up. The same sources
# give the same id; KF_BUILD_ID overrides it.
set -euo pipefail
cd "$(dirname "$0")/../.."
id="${KF_BUILD_ID:-}"
if [ -z "$id" ]; then
  id=$(git rev-parse --short=12 HEAD 2>/dev/null || echo nogit)
  if ! git diff --quiet HEAD 2>/dev/null; then id="$id-$(git diff HEAD | sha256sum | cut -c1-8)"; fi
fi
if [ -n "${1:-}" ]; then
  mkdir -p "$1/generated"
  line="#define KF_BUILD_ID \"$id\""
  [ "$(cat "$1/generated/BuildIdValue.h" 2>/dev/null)" = "$line" ] || echo "$line" >"$1/generated/BuildIdValue.h"
fi
echo "$id"
