#!/usr/bin/env bash
# Builds a release and starts a program of the suite: bash run.sh [planwriter|plansheet]
set -euo pipefail
cd "$(dirname "$0")"
program=${1:-planwriter}
case "$program" in
    planwriter|plansheet) ;;
    *) echo "usage: bash run.sh [planwriter|plansheet]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh --run

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF
cmake --build "$build"

# The build lays the programs' folder out as they expect: binaries with data/ and userdata/ beside them.
exe="$build/bin/$program"
if [ ! -x "$exe" ]; then
    echo "run.sh: $program is not built yet" >&2
    exit 1
fi
mkdir -p "$build/bin/userdata"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$exe" "${@:2}"
fi

# No display: a virtual one, served to VNC viewers on this machine only.
display=:57
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb ${vnc:-} 2>/dev/null || true' EXIT
sleep 1
x11vnc -display "$display" -localhost -rfbport 5900 -forever -nopw -quiet >/dev/null 2>&1 &
vnc=$!
echo "run.sh: $program is served on 127.0.0.1:5900; connect with a VNC viewer (e.g. vncviewer 127.0.0.1:5900)"
DISPLAY=$display "$exe" "${@:2}"
