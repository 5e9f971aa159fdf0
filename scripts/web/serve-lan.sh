#!/usr/bin/env bash
# Serves the web build to phones on the local network over HTTPS (port 8443, or KF_WEB_PORT),
# with the certificate of scripts/web/make-cert.sh. Usage: serve-lan.sh WEB_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f "${1:-}/index.html" ] || { echo "serve-lan: ${1:-(no folder)} has no index.html: build the page first" >&2; exit 1; }
CERTS=$(scripts/web/make-cert.sh)
PORT="${KF_WEB_PORT:-8443}"
echo "web: trust $CERTS/ca.crt on the phone once (README, 'On a phone'), then open:"
for ip in $(hostname -I 2>/dev/null || true); do
  case "$ip" in *:*) echo "  https://[$ip]:$PORT/" ;; *) echo "  https://$ip:$PORT/" ;; esac
done
exec /usr/bin/python3 scripts/web/serve.py "$1" --bind :: --port "$PORT" \
  --cert "$CERTS/server.crt" --key "$CERTS/server.key"
