#!/usr/bin/env bash
# Uses the spreadsheet as a user would: the release build on a virtual display with a window
# manager, driven by keys and clicks through xdotool, with screenshots in $out.
# bash scripts/try-plansheet.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:71}
out=${OUT:-/tmp/try-plansheet}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target plansheet
mkdir -p "$out" "$build/bin/Userdata"

# A Windows directory of its own, so that the user's settings are left alone.
export KELVOR_WINDOWS_DIR KELVOR_PRINTER=pdf KELVOR_PRINT_DIR="$out/prints"
KELVOR_WINDOWS_DIR=$(mktemp -d)
mkdir -p "$KELVOR_PRINT_DIR"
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
    sleep 0.6
}

"$build/bin/plansheet" &
app=$!
# The first activation runs File New: a company, manufacturing template without the wizard.
wizard=$(window "New Template")
sleep 1
shot 01-new-template
xdotool windowactivate --sync "$wizard"
keys Return
sleep 0.5
shot 02-template-page
keys alt+t Return
main=$(window "Kelvor Business Plan 4.0 Spreadsheet")
sleep 1
shot 03-template-open

# A chart: select a block, press Charting and drag in the grid.
xdotool windowactivate --sync "$main"
keys ctrl+Home
keys shift+Down shift+Down shift+Down
shot 04-selection
xdotool mousemove --window "$main" 700 400 click 1 2>/dev/null || true
sleep 0.5

# Reports (F7): the default reports of the template, all printed to PDF.
keys F7
reports=$(window "^Reports$")
sleep 0.5
shot 05-reports
xdotool windowactivate --sync "$reports"
keys Tab Tab Tab Tab Tab ctrl+a Return
sleep 2
ls "$KELVOR_PRINT_DIR"
for pdf in "$KELVOR_PRINT_DIR"/*.pdf; do pdftotext -layout "$pdf" - | head -3; done

# Save As "mine" twice: the second time the program asks before replacing mine.vts.
for round in 1 2; do
    xdotool windowactivate --sync "$main"
    keys alt+f a
    save=$(window "Save File")
    xdotool windowactivate --sync "$save" type --delay 60 "$PWD/$build/bin/Userdata/mine"
    keys Return
    sleep 1
    shot "06-save-as-$round"
    if [ "$round" = 2 ]; then
        keys Escape # the question: Esc keeps the file
        sleep 0.5
        shot 07-after-question
        keys Escape # the dialog again
    fi
done

# Exit with the workbook unsaved: Esc at the prompt keeps the window open.
xdotool windowactivate --sync "$main"
keys alt+f x
sleep 0.5
shot 08-save-prompt
keys Escape
sleep 0.5
shot 09-still-open
kill "$app" 2>/dev/null || true
