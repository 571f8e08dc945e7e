#!/usr/bin/env bash
# The web build (scripts/web --build-only) served on 127.0.0.1 and played in
# Debian's headless chromium through puppeteer-core (tests/web/page_test.mjs).
# Skipped (status 77) when there is no web build, or no node or chromium.
#
# Usage: web_page_test.sh REPOSITORY_ROOT
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 REPOSITORY_ROOT" >&2; exit 2; }
root="$(realpath "$1")"
page="$root/build-web/bin"
skip() { echo "skipped: $*"; exit 77; }
[[ -f "$page/index.html" && -f "$page/sw.js" ]] || skip "no web build in $page (scripts/web --build-only makes one)"
command -v node >/dev/null && command -v npm >/dev/null || skip "node and npm are missing"
[[ -x "${CHROMIUM:-/usr/bin/chromium}" ]] || skip "chromium is missing (apt-get install chromium)"

# puppeteer-core from the lock file, once; it never downloads a browser.
modules="$root/tests/web/node_modules"
if [[ ! -f "$modules/.package-lock.json" || "$root/tests/web/package-lock.json" -nt "$modules/.package-lock.json" ]]; then
    (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-web-page.XXXXXX")"
"$root/scripts/web-serve" "$page" 8000 >"$shots/address" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -s "$shots/address" ]] && break
    sleep 0.1
done
address="$(head -n1 "$shots/address")"
[[ -n "$address" ]] || { echo "the page could not be served"; exit 1; }

if node "$root/tests/web/page_test.mjs" "${address}index.html" "$shots" "$page"; then
    rm -rf "$shots"
else
    echo "screenshots kept in $shots"
    exit 1
fi
