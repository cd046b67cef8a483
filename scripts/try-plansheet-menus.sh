#!/usr/bin/env bash
# Opens the spreadsheet's menus one by one on a virtual display and takes a screenshot of each, to
# look at their captions, shortcuts, ticks and order: bash scripts/try-plansheet-menus.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:76}
out=${OUT:-/tmp/try-plansheet-menus}
source scripts/virtual_display.sh
build_release plansheet
mkdir -p "$out" "$build/bin/Userdata"

export KELVOR_WINDOWS_DIR
KELVOR_WINDOWS_DIR=$(mktemp -d)
start_virtual_display "$display"

"$build/bin/plansheet" &
app=$!
wizard=$(window "New Template")
xdotool windowactivate --sync "$wizard"
keys Return
sleep 0.5
keys alt+t Return
main=$(window "Kelvor Business Plan 4.0 Spreadsheet")
sleep 1
xdotool windowactivate --sync "$main"
# An open menu is a pop-up window of its own, which a shot of the whole screen leaves black: each is
# taken from its own window too (the pop-ups are the program's windows outside the window manager's
# frames).
popup() {
    xwininfo -root -children | awk '/\("plansheet" "plansheet"\)/ {print $1; exit}'
}
for menu in f e v s o c d p h; do
    keys "alt+$menu"
    sleep 1.5
    shot "menu-$menu" "$(popup)"
    keys Escape
    sleep 0.3
done
# The sub-menus: View, Toolbars and Zoom; Data, Protection and Recalculation.
for path in "v t" "v z" "d p" "d r"; do
    set -- $path
    keys "alt+$1" "$2"
    sleep 1.5
    shot "menu-$1-$2" "$(popup)"
    keys Escape Escape
    sleep 0.3
done
kill "$app" 2>/dev/null || true
