#!/usr/bin/env bash
# The real-client tests of keldra-mcp: the official MCP TypeScript SDK (tests/mcp, its lock file
# committed) starts build/bin/keldra-mcp over stdio on seeded data folders. Run after the C++ build.
set -euo pipefail
cd "$(dirname "$0")/../tests/mcp"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=1 .
