#!/usr/bin/env bash
# The real program as a user starts it, on a virtual display: the page from its asset table, the
# server it starts beside it. Checks that exactly one server runs, without arguments, that none is
# left a second after the window closes, and keeps a screenshot of the window.
# Usage (under xvfb-run): window-shot.sh <keldra> <artifacts folder>
set -uo pipefail
keldra=$1 artifacts=$2
mkdir -p "$artifacts"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export QUORVEL_DATA_DIR=$home/data/app.keldra QUORVEL_LANGUAGE=en
# The server sets up the agent's systemd units at start: a stand-in systemctl answers instead.
mkdir -p "$home/bin"
printf '#!/bin/sh\nexit 0\n' > "$home/bin/systemctl"
chmod 700 "$home/bin/systemctl"
export PATH=$home/bin:$PATH
"$keldra" & shell=$!
servers() { pgrep -P "$shell" -x quorvel-server -r R,S,D; }  # running, not a child that already ended
for _ in $(seq 100); do [ -n "$(servers)" ] && break; sleep 0.1; done
sleep 4  # let the page draw
import -window root "$artifacts/window.png" || { echo "no screenshot"; kill $shell; exit 1; }
count=$(servers | wc -l)
server=$(servers | head -n 1)
args=$(tr '\0' ' ' < /proc/$server/cmdline 2>/dev/null)
kill -TERM $shell
wait $shell
status=0
[ "$count" = 1 ] || { echo "expected one server, found $count"; status=1; }
[ "$args" = "$(dirname "$keldra")/quorvel-server " ] || { echo "server started as: $args"; status=1; }
sleep 1
if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then echo "the server outlived its window"; status=1; fi
exit $status
