#!/usr/bin/env bash
# The real program as a user starts it, on a virtual display: the page from its asset table, the
# server it starts beside it. Checks that exactly one server runs, without arguments, that it ends
# once the window closes, and keeps a screenshot of the window: first on a fresh data
# folder, then, when a seeder is given, on a data folder it filled with a month of use and the first
# app's listings (the window then opens on that app's overview, next steps included).
# Usage (under xvfb-run): window-shot.sh <keldra> <artifacts folder> [<keldra-seed>]
set -uo pipefail
keldra=$1 artifacts=$2 seeder=${3:-}
mkdir -p "$artifacts"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export QUORVEL_LANGUAGE=en
# The server sets up the agent's systemd units at start: the tests' stand-in systemctl answers
# instead, as systemd does (it keeps its state beside itself, in this home).
mkdir -p "$home/bin"
cp "$(dirname "$0")/../fixtures/systemd/systemctl" "$home/bin/systemctl"
chmod 700 "$home/bin/systemctl"
export PATH=$home/bin:$PATH

# Starts the window on the data folder $1, waits `settle` seconds, saves the screenshot $2.
shoot() {
    export QUORVEL_DATA_DIR=$1
    local shot=$2 settle=$3 status=0
    "$keldra" & shell=$!
    servers() { pgrep -P "$shell" -x quorvel-server -r R,S,D; }  # running, not a child that already ended
    for _ in $(seq 100); do [ -n "$(servers)" ] && break; sleep 0.1; done
    sleep "$settle"  # let the page draw
    import -window root "$artifacts/$shot" || { echo "no screenshot"; kill $shell; return 1; }
    local count server args
    count=$(servers | wc -l)
    server=$(servers | head -n 1)
    args=$(tr '\0' ' ' < /proc/$server/cmdline 2>/dev/null)
    kill -TERM $shell
    wait $shell
    [ "$count" = 1 ] || { echo "expected one server, found $count"; status=1; }
    [ "$args" = "$(dirname "$keldra")/quorvel-server " ] || { echo "server started as: $args"; status=1; }
    # The server ends once its window has: it is waited for, within the tests' limit of a minute.
    if [ -n "$server" ]; then
        for _ in $(seq 600); do kill -0 "$server" 2> /dev/null || break; sleep 0.1; done
        if kill -0 "$server" 2> /dev/null; then echo "the server outlived its window"; status=1; fi
    fi
    return $status
}

status=0
shoot "$home/data/app.keldra" window.png 4 || status=1
if [ -n "$seeder" ]; then
    "$seeder" "$home/data/seeded" --listings || { echo "the seeder failed"; exit 1; }
    shoot "$home/data/seeded" window-overview.png 8 || status=1
fi
exit $status
