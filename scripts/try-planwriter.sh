#!/usr/bin/env bash
# Uses the writer as a user would: the release build on a virtual display with a window manager,
# driven by keys and clicks through xdotool, with screenshots in $out (default /tmp/try-planwriter).
# bash scripts/try-planwriter.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:73}
out=${OUT:-/tmp/try-planwriter}
bash scripts/install-deps.sh --try
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target planwriter Ryx32 Ryx32pic
mkdir -p "$out" "$build/bin/userdata"
if [ -e "$build/bin/data/Kv.kvs" ] && [ ! -e "$build/bin/userdata/Kv.kvs" ]; then
    cp "$build/bin/data/Kv.kvs" "$build/bin/userdata/Kv.kvs"
fi

# A Windows directory of its own, so that the user's settings are left alone.
export KELVOR_WINDOWS_DIR
KELVOR_WINDOWS_DIR=$(mktemp -d)
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill ${app:-} ${wm:-} $xvfb 2>/dev/null || true; rm -rf "$KELVOR_WINDOWS_DIR"' EXIT
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

shot() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
    echo "screenshot $out/$1.png"
}
# Waits for a window whose title matches, and answers its id.
window() {
    for _ in $(seq 1 50); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    echo "no window '$1'" >&2
    return 1
}
keys() {
    xdotool key --delay 120 "$@"
    sleep 0.5
}

"$build/bin/planwriter" &
app=$!
plan=$(window "Open a plan")
sleep 1
shot 01-open-a-plan
# A new plan through "&New...": its name, then OK in both dialogs.
xdotool windowactivate --sync "$plan" key alt+n
new=$(window "Create a new plan")
xdotool windowactivate --sync "$new" type --delay 60 "Try $(date +%H%M%S)"
keys Return
sleep 0.5
xdotool windowactivate --sync "$plan" key alt+o
sleep 3
shot 02-new-plan
editor=$(window "Kelvor Business Plan 3.1 \[")
xdotool windowactivate --sync "$editor"
# Typing over the placeholder, bold by Ctrl+B on a selection, then the next blue text.
xdotool type --delay 80 "Acme"
keys shift+Left shift+Left shift+Left shift+Left ctrl+b End
keys F12
shot 03-typed-bold-next-placeholder
keys Down Down Down Down
shot 04-navigator-follows
# The date picker and the colour palette from the tool bar's menu and keys.
xdotool key alt+e
sleep 0.5
keys d
shot 05-date-picker
keys Return
shot 06-date-inserted
# Exit asks about the unsaved plan.
keys alt+f x
shot 07-save-question
keys Return
sleep 1
if kill -0 "$app" 2>/dev/null; then echo "planwriter still running"; else echo "planwriter closed"; fi
