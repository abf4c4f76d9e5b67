#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, and the two locales the
# tests run under. Usage: scripts/deps.sh [test|run]
set -euo pipefail
mode=${1:-test}

packages=(cmake ninja-build g++ pkg-config ccache locales
          libicu-dev libsqlite3-dev zlib1g-dev libcurl4-openssl-dev libssl-dev libbrotli-dev
          nlohmann-json3-dev libsimdjson-dev libfmt-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
          libcpp-httplib-dev libgtk-3-dev libwebkit2gtk-4.1-dev)
# Copy Table and the listing's Copy hand the text to a clipboard program (wl-copy under Wayland,
# xclip under X11), which no Debian desktop installs by itself.
packages+=(wl-clipboard xclip)
# The fuzz harnesses build with clang and link its libFuzzer runtime.
if [ "$mode" = test ]; then packages+=(clang libclang-rt-14-dev); fi
# The sources are checked against .clang-format (scripts/format.sh).
if [ "$mode" = test ]; then packages+=(clang-format); fi
# The window's tests run the real shell on a virtual display inside its own session bus, and drive
# it through WebKitGTK's WebDriver.
if [ "$mode" = test ]; then packages+=(xvfb xauth dbus imagemagick webkit2gtk-driver); fi
# The page's browser tests drive Debian's chromium.
if [ "$mode" = test ]; then packages+=(chromium); fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# The page builds with Node.js and npm; a machine that has them from elsewhere keeps its own.
if ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The page's tools (Vite 6, SvelteKit 2, Vitest 3) run on Node.js 18.20 or later, as Debian 12's own
# nodejs is: an older node stops here, with the reason, rather than in the page's build.
node_version=$(node --version 2>/dev/null || true)
if ! printf '%s\n' "$node_version" | awk -F'[v.]' '{ exit !($2 > 18 || ($2 == 18 && $3 >= 20)) }'; then
    echo "The page needs Node.js 18.20 or later; this machine's node is ${node_version:-missing}." >&2
    exit 1
fi

# The formatter tests run under fr_FR.UTF-8 to show that no text goes through the C locale, the
# programs' tests under en_GB.UTF-8: each is generated when it is missing.
wanted=()
for l in fr_FR en_GB; do
    if ! locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$"; then wanted+=("$l"); fi
done
if [ ${#wanted[@]} -gt 0 ]; then
    for l in "${wanted[@]}"; do
        grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null || echo "$l.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi
