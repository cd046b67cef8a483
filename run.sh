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
# The two programs and what they load at run time; the tests are left to test.sh.
cmake --build "$build" --target planwriter plansheet Ryx32 Ryx32pic

# The build lays the programs' folder out as they expect: binaries with data/ and userdata/ beside them.
exe="$build/bin/$program"
if [ ! -x "$exe" ]; then
    echo "run.sh: $program is not built yet" >&2
    exit 1
fi
mkdir -p "$build/bin/userdata"
# The quick-plan file of Ctrl+N is the installation's: the user's own copy is never replaced.
if [ -e "$build/bin/data/Kv.kvs" ] && [ ! -e "$build/bin/userdata/Kv.kvs" ]; then
    cp "$build/bin/data/Kv.kvs" "$build/bin/userdata/Kv.kvs"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$exe" "${@:2}"
fi

# No display: a virtual one, served to VNC viewers on this machine only.
display=:57
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill ${wm:-} ${vnc:-} $xvfb 2>/dev/null || true' EXIT
sleep 1
# A window manager, so that windows have frames, can be moved and the editor opens maximised.
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
x11vnc -display "$display" -localhost -rfbport 5900 -forever -nopw -quiet >/dev/null 2>&1 &
vnc=$!
echo "run.sh: $program is served on 127.0.0.1:5900; connect with a VNC viewer (e.g. vncviewer 127.0.0.1:5900)"
DISPLAY=$display "$exe" "${@:2}"
