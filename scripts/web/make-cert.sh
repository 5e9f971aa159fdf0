#!/usr/bin/env bash
# Makes the certificates that let a phone on the local network reach the web build over HTTPS:
# a local certificate authority (made once and kept, so a phone trusts it only once) and a
# server certificate signed by it naming this machine's addresses. The server certificate is
# made again when the addresses change. Prints the folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
DIR="${KF_CERT_DIR:-$PWD/build/web-cert}"
mkdir -p "$DIR"
umask 077

if [ ! -f "$DIR/ca.key" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 825 -subj "/CN=Ketterfall local CA $(hostname)" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$DIR/ca.key" -out "$DIR/ca.crt" 2>/dev/null
fi

sans="DNS:localhost,DNS:$(hostname),IP:127.0.0.1"
for ip in $(hostname -I 2>/dev/null || true); do sans="$sans,IP:$ip"; done
if [ ! -f "$DIR/server.crt" ] || [ "$(cat "$DIR/server.sans" 2>/dev/null)" != "$sans" ]; then
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$(hostname)" -keyout "$DIR/server.key" \
    -out "$DIR/server.csr" 2>/dev/null
  # Phones refuse a server certificate valid for more than 825 days or without the names in
  # subjectAltName; the common name alone is not read.
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
    "$sans" >"$DIR/server.ext"
  openssl x509 -req -in "$DIR/server.csr" -CA "$DIR/ca.crt" -CAkey "$DIR/ca.key" -CAcreateserial \
    -days 825 -sha256 -extfile "$DIR/server.ext" -out "$DIR/server.crt" 2>/dev/null
  echo "$sans" >"$DIR/server.sans"
  rm -f "$DIR/server.csr"
fi
chmod 644 "$DIR/ca.crt" "$DIR/server.crt"
echo "$DIR"
