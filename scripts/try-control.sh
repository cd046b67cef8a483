#!/usr/bin/env bash
# Tries the rich-text control as a user meets it in the writer: the release build on a virtual
# display, driven by xdotool: typing, Shift+End, Ctrl+C and Ctrl+V, dragging a word with the mouse,
# and scrolling a long plan with the wheel and the scroll bar. Screenshots go to $out, and each step
# checks what it should have changed on the screen.
# bash scripts/try-control.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:76}
out=${OUT:-/tmp/try-control}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
mkdir -p "$out" "$build/bin/userdata"
rm -f "$out"/*.png "$out"/*.xwd
if [ -e "$build/bin/data/Kv.kvs" ] && [ ! -e "$build/bin/userdata/Kv.kvs" ]; then
    cp "$build/bin/data/Kv.kvs" "$build/bin/userdata/Kv.kvs"
fi

# A Windows directory of its own, so that the user's settings are left alone.
export KELVOR_WINDOWS_DIR
KELVOR_WINDOWS_DIR=$(mktemp -d)
start_virtual_display "$display"

# The box (left top right bottom) where two screenshots differ, "none" when they do not; with a
# third argument "dark", only pixels that became dark count (a highlight over light paper).
changed() {
    python3 - "$out/$1.xwd" "$out/$2.xwd" "${3:-}" <<'EOF'
import struct, sys
def load(path):
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    return h[4], h[5], h[12], h[11] // 8, h[7], data[h[0] + h[19] * 12:]
w, hgt, line, step, order, a = load(sys.argv[1])
b = load(sys.argv[2])[5]
dark = sys.argv[3] == 'dark'
box = None
for y in range(0, hgt):
    row_a = a[y * line:y * line + w * step]
    row_b = b[y * line:y * line + w * step]
    if row_a == row_b:
        continue
    for x in range(0, w):
        pa, pb = row_a[x * step:x * step + 3], row_b[x * step:x * step + 3]
        if pa == pb or (dark and sum(pb) > 3 * 100):
            continue
        box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
print('none' if box is None else '%d %d %d %d' % box)
EOF
}
# Fails the try when two screenshots show no change where one was expected.
expect_change() {
    local box
    box=$(changed "$@")
    if [ "$box" = none ]; then
        echo "FAILED: nothing changed between $1 and $2" >&2
        exit 1
    fi
    echo "$box"
}

"$build/bin/planwriter" &
app=$!
plan=$(window "Open a plan")
sleep 1
# A new plan through "&New...": its name, then OK in both dialogs.
xdotool windowactivate --sync "$plan" key alt+n
new=$(window "Create a new plan")
xdotool windowactivate --sync "$new" type --delay 60 "Control $(date +%H%M%S)"
keys Return
sleep 0.5
xdotool windowactivate --sync "$plan" key alt+o
sleep 3
editor=$(window "Kelvor Business Plan 3.1 \[")
# A new plan opens with the quick guide to editing over it: read, then closed with Enter.
guide=$(window "A quick guide to editing")
shot 00-quick-guide "$guide"
xdotool windowactivate --sync "$guide" key Return
sleep 0.5
xdotool windowactivate --sync "$editor"
keys ctrl+End Return Return
shot 01-before-typing

# Typing: the text and the caret show.
xdotool type --delay 60 "The quick brown fox jumps over the lazy dog."
sleep 0.8
shot 02-typed
echo "typed: $(expect_change 01-before-typing 02-typed)"

# Shift+End from the line's start: the line shows selected, also after the window repaints.
keys Home shift+End
shot 03-shift-end
selected=$(expect_change 02-typed 03-shift-end dark)
echo "selection highlighted: $selected"
xdotool windowminimize --sync "$editor" 2>/dev/null || true
sleep 0.5
xdotool windowactivate --sync "$editor"
sleep 0.8
shot 04-after-repaint
if [ "$(changed 03-shift-end 04-after-repaint dark)" != none ]; then
    echo "note: the screen differs after the repaint: $(changed 03-shift-end 04-after-repaint dark)"
fi

# Ctrl+C, then Ctrl+V on a new line: the line comes twice.
keys ctrl+c End Return ctrl+v
shot 05-copied-and-pasted
echo "pasted: $(expect_change 04-after-repaint 05-copied-and-pasted)"

# Dragging a word: select the first word of the pasted line, press on it, move, release further on.
keys Home ctrl+shift+Right
shot 06-word-selected
read -r left top right bottom <<<"$(expect_change 05-copied-and-pasted 06-word-selected dark)"
y=$(((top + bottom) / 2))
x=$(((left + right) / 2))
echo "word at $left..$right, $top..$bottom"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 20 60 120 200 260; do
    xdotool mousemove "$((x + step))" "$y"
    sleep 0.2
done
shot 07-dragging
xdotool mouseup 1
sleep 0.8
shot 08-dropped
echo "dropped: $(expect_change 06-word-selected 08-dropped)"

# A long plan: the text pasted many times, then the wheel and the scroll bar.
keys ctrl+Home ctrl+shift+End ctrl+c ctrl+End
for _ in $(seq 1 12); do xdotool key ctrl+v; sleep 0.2; done
keys ctrl+Home
shot 09-long-plan-top
xdotool mousemove "$x" "$((y - 100))"
for _ in $(seq 1 5); do
    xdotool click 5
    sleep 0.2
done
sleep 0.8
shot 10-wheel-down
read -r left top right bottom <<<"$(expect_change 09-long-plan-top 10-wheel-down)"
echo "wheel scrolled: $left $top $right $bottom"
# The thumb moved with the text: the bar is the changed strip at the right; a click in its trough
# below the thumb pages down.
xdotool mousemove "$((right - 4))" "$((bottom - 8))" click 1
sleep 0.8
shot 11-bar-page-down
echo "bar paged: $(expect_change 10-wheel-down 11-bar-page-down)"
echo "all steps changed the screen as expected; look at $out/*.png"

# Leave without saving.
keys alt+f x
sleep 0.5
keys alt+n
sleep 1
