#!/usr/bin/env bash
# Installs the Debian packages Ketterfall builds and runs with. Idempotent: quiet and quick when
# everything is already there. Runs as root, or through sudo. With --web it adds what the web
# build needs.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl1-mesa-dev libgl1-mesa-dri libgles-dev
  libstb-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev duktape-dev
  libfmt-dev libglm-dev fonts-dejavu-core libcairo2-dev libwebp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev openssl
  clang libclang-rt-14-dev
  binutils
)
# The web build (scripts/web.sh --setup-only or scripts/web.sh): the WebAssembly compiler, the
# browser its tests drive, and what both need from Debian; the libraries come as source packages.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten node-acorn chromium python3-websockets dpkg-dev tcl xz-utils)
fi
# The local network's HTTPS certificates (scripts/web/make-cert.sh).
if [ "${1:-}" = "--web" ]; then PACKAGES+=(openssl); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
