#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run; only those missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6printsupport6 qt6-qpa-plugins libgl-dev
    hunspell libhunspell-dev hunspell-en-gb
    libjpeg62-turbo-dev libsqlite3-dev
    googletest libgtest-dev libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core fontconfig libfontconfig-dev
    poppler-utils xvfb tango-icon-theme
)
# run.sh serves a program over VNC on the loopback address when there is no display, with a window
# manager on it; scripts/try-*.sh drive the programs on a virtual display and take screenshots.
[ "${1:-}" = "--run" ] && packages+=(x11vnc openbox)
[ "${1:-}" = "--try" ] && packages+=(openbox xdotool x11-apps netpbm xclip)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    for p in "${missing[@]}"; do
        $sudo apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 ||
            echo "install-deps: package '$p' could not be installed" >&2
    done
    exit 1
fi
