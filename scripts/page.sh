#!/usr/bin/env bash
# Builds the page into desktop/web/build, which the desktop program packs into its asset table.
# Usage: scripts/page.sh [test]   (with "test", also type-checks the page, runs its unit tests and
# its browser tests in chromium; screenshots go to build/web-artifacts)
# The packages come from the committed lock file; nothing is fetched at run time.
set -euo pipefail
cd "$(dirname "$0")/../desktop/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
npm run build --silent >/dev/null
if [ "${1:-}" = test ]; then
    npm run check --silent
    npm test --silent
    artifacts="$(cd ../.. && pwd)/build/web-artifacts"
    mkdir -p "$artifacts"
    KELDRA_WEB_ARTIFACTS="$artifacts" node --test --test-concurrency=1 ../../tests/web/
fi
