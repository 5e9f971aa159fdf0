#!/usr/bin/env bash
# Fetches the Debian source packages the web build compiles for WebAssembly into $1 (a folder
# under build/), through a private source list so the system's apt configuration stays untouched.
# Quiet and quick when they are already there.
set -euo pipefail
mkdir -p "$1"
DEST="$(cd "$1" && pwd)"
SOURCES=(bullet libsdl2 libsdl2-mixer sqlite3 libwebp)
mkdir -p "$DEST"
cd "$DEST"
have_all=1
for s in "${SOURCES[@]}"; do
  ls "$s"_*.dsc >/dev/null 2>&1 || have_all=0
done
[ "$have_all" = 1 ] && exit 0

# The mirror the system already uses, read from its deb822 or one-line sources.
MIRROR=$(grep -hoE '^(URIs:|deb) +(\[[^]]*\] +)?https?://[^ ]+' /etc/apt/sources.list.d/*.sources \
  /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
  | grep -v security | grep -oE 'https?://[^ ]+' | head -1 || true)
: "${MIRROR:=http://deb.debian.org/debian}"
APT_DIR="$DEST/apt"
mkdir -p "$APT_DIR/lists/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR bookworm main" >"$APT_DIR/sources.list"
APT=(apt-get -qq -o APT::Sandbox::User=root -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache")
mkdir -p "$APT_DIR/cache/archives/partial"
"${APT[@]}" update
for s in "${SOURCES[@]}"; do
  ls "$s"_*.dsc >/dev/null 2>&1 || "${APT[@]}" source --download-only "$s"
done
