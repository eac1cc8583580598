#!/usr/bin/env bash
# Builds the browser version into build/web/site (index.html, zorvale-page.js, zorvale.js, .wasm, .data):
# the libraries first (scripts/web-deps.sh, cached), then the game with Debian's emscripten.
# Usage: scripts/web-build.sh [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-deps.sh
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) WEB_JOBS="$2"; shift 2 ;;
    *) echo "usage: scripts/web-build.sh [--jobs N]" >&2; exit 2 ;;
  esac
done
start=$SECONDS
web_build_deps
web_log "libraries ready ($((SECONDS - start)) s)"
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVALE_WEB_PREFIX="$WEB_PREFIX" >/dev/null
cmake --build build/web --target zorvale_web_site -j"$WEB_JOBS"
echo "web build: build/web/site ($((SECONDS - start)) s)"
