#!/usr/bin/env bash
# Uses planwriter as a user would on a virtual display: creates a plan from the template, walks the
# sections with the advice pane, opens the help window and the worked example, and takes a
# screenshot at each step. bash scripts/tour-planwriter-help.sh [display] [shots folder]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:72}
shots=${2:-build/tour}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF >/dev/null
cmake --build "$build" --target planwriter Ryx32 >/dev/null
mkdir -p "$shots" "$build/bin/userdata"
export KELVOR_WINDOWS_DIR=$(mktemp -d) KELVOR_PRINTER=pdf DISPLAY=$display
cp data/writer/kv3.ini "$build/bin/data/kv3.ini"   # a catalogue without plans

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
trap 'kill $program $xvfb 2>/dev/null || true; rm -rf "$KELVOR_WINDOWS_DIR"' EXIT
sleep 1

shot() { xwd -root -silent | python3 scripts/xwd_to_png.py "$shots/$1.png"; echo "tour: $shots/$1.png"; }
key() { xdotool key --clearmodifiers "$@"; sleep "${pause:-1}"; }
type_text() { xdotool type --delay 20 "$1"; sleep 0.5; }

"$build/bin/planwriter" &
program=$!
sleep 4
xdotool mousemove 640 450
shot 1-start

# File, Open: a new plan from the original plan, then its details.
key ctrl+o
key alt+n
type_text "Moorland"
key Return
sleep 1
xdotool mousemove 640 450
type_text "Moorland Soap Company Ltd"
shot 2-open-a-plan
key Return
sleep 3
key Escape   # the quick guide to editing, when it shows
shot 3-new-plan

# Through the sections: the advice pane follows.
for _ in 1 2 3 4 5 6 7 8 9; do key F6; done
shot 4-legal-structure
key F12
shot 5-blue-text

# Help, Help Topics.
key alt+h
key Return
sleep 2
shot 6-help-window
xdotool search --name "Kelvor Business Plan Help" windowactivate --sync 2>/dev/null || true
type_text "spelling"
key Return
shot 7-help-search
