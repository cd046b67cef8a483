#!/usr/bin/env bash
# Uses the spreadsheet as a user would: the release build on a virtual display with a window
# manager, driven by keys and clicks through xdotool, with screenshots in $out.
# bash scripts/try-plansheet.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:74}
out=${OUT:-/tmp/try-plansheet}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target plansheet
mkdir -p "$out" "$build/bin/Userdata"

# A Windows directory of its own, so that the user's settings are left alone.
export KELVOR_WINDOWS_DIR KELVOR_PRINTER=pdf KELVOR_PRINT_DIR="$out/prints"
KELVOR_WINDOWS_DIR=$(mktemp -d)
mkdir -p "$KELVOR_PRINT_DIR"
source scripts/virtual_display.sh
start_virtual_display "$display"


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

# Numbers and a formula on a sheet of its own: protection off (Data, Protection, Enabled), then
# Sheet, Insert Sheet.
xdotool windowactivate --sync "$main"
keys alt+d p e
keys alt+s i
sleep 0.5
keys ctrl+Home
xdotool type --delay 80 "10"
keys Return
xdotool type --delay 80 "20"
keys Return
xdotool type --delay 80 "30"
keys Return
xdotool type --delay 80 "=SUM(A1:A3)"
keys Return
shot 04-numbers-and-formula

# A whole row inserted above them (Goto 1:1, Edit, Insert): the formula follows its cells.
goto() {
    keys F5
    sleep 0.5
    xdotool type --delay 60 "$1"
    keys Return
}
goto 1:1
keys alt+e i
goto A5
shot 05-row-inserted

# A chart of the numbers: select them, Chart, New, and drag a frame in the grid.
goto A2:A4
keys alt+c n
read -r gx gy gw gh < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
xdotool mousemove $((gx + gw / 3)) $((gy + gh / 3)) mousedown 1
xdotool mousemove --delay 50 $((gx + gw / 3 + 150)) $((gy + gh / 3 + 100))
xdotool mousemove $((gx + gw / 3 + 300)) $((gy + gh / 3 + 200)) mouseup 1
sleep 0.5
shot 06-chart

# Save As trial.vts, then open it again.
xdotool windowactivate --sync "$main"
keys alt+f a
save=$(window "Save File")
xdotool windowactivate --sync "$save" type --delay 40 "$PWD/$build/bin/Userdata/trial"
keys Return
sleep 1
ls -l "$build/bin/Userdata/trial.vts"
xdotool windowactivate --sync "$main"
keys alt+f o
sleep 0.5
if xdotool search --onlyvisible --name "^Confirmation$" >/dev/null 2>&1; then keys n; fi
open=$(window "Open File")
xdotool windowactivate --sync "$open" type --delay 40 "$PWD/$build/bin/Userdata/trial.vts"
keys Return
sleep 1.5
shot 07-reopened

# Reports (F7): the default reports of the template, all printed to PDF.
xdotool windowactivate --sync "$main"
keys F7
reports=$(window "^Reports$")
sleep 0.5
shot 08-reports
xdotool windowactivate --sync "$reports"
keys Tab Tab Tab Tab Tab ctrl+a Return
sleep 2
ls "$KELVOR_PRINT_DIR"
for pdf in "$KELVOR_PRINT_DIR"/*.pdf; do pdftotext -layout "$pdf" - | head -3; done

# Exit with the workbook unsaved: Esc at the prompt keeps the window open, No ends the program.
xdotool windowactivate --sync "$main"
keys ctrl+Home
keys alt+f x
sleep 0.5
shot 09-save-prompt
keys Escape
sleep 0.5
shot 10-still-open
kill "$app" 2>/dev/null || true
