#!/usr/bin/env bash
# Builds the page into desktop/web/build, which the desktop program packs into its asset table.
# Usage: scripts/page.sh            build the page, unless build/ is newer than everything it is made of
#        scripts/page.sh test       build, type-check and run the page's unit tests
#        scripts/page.sh checks     type-check and run the page's unit tests, without building
#        scripts/page.sh browser    the browser tests in chromium, files side by side (after the C++ build: one of them
#                                   talks to the real build/bin/quorvel-server); screenshots go to
#                                   build/web-artifacts. One file alone: node tests/web/runner.mjs FILE
# The packages come from the committed lock file; nothing is fetched at run time.
set -euo pipefail
cd "$(dirname "$0")/../desktop/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
# True when build/index.html is newer than every file the page is built from, so that a start with
# nothing changed neither rebuilds the page nor, through the asset table, relinks the window.
page_is_current() {
    [ -f build/index.html ] || return 1
    local newer
    newer=$(find src static scripts package.json package-lock.json node_modules/.package-lock.json \
                 svelte.config.js vite.config.ts tsconfig.json -newer build/index.html \
                 -not -path 'static/fonts/*' -print -quit 2>/dev/null)
    [ -z "$newer" ]
}

case "${1:-}" in
    test)
        npm run build --silent >/dev/null
        npm run check --silent
        npm test --silent
        ;;
    checks)
        npm run check --silent
        npm test --silent
        ;;
    browser)
        artifacts="$(cd ../.. && pwd)/build/web-artifacts"
        mkdir -p "$artifacts"
        # The files run side by side, each with its own relay on free ports, its own browser profile,
        # temporary folders and screenshot names: one file for every two cores, as each drives a
        # browser of several processes. Each test runs within the harness's limit (testLimit in
        # tests/web/harness.mjs) and each file within the runner's (fileLimit in tests/web/runner.mjs),
        # failing by name past it, what it started stopped.
        cores=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
        KELDRA_WEB_ARTIFACTS="$artifacts" node ../../tests/web/runner.mjs --concurrency $(( cores > 1 ? cores / 2 : 1 ))
        ;;
    *)
        page_is_current || npm run build --silent >/dev/null
        ;;
esac
