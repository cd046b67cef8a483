#!/usr/bin/env bash
# Uses the spreadsheet as a user would: the release build on a virtual display with a window
# manager, driven by keys and clicks through xdotool, with screenshots in $out. Each step checks
# what it should have done (the clipboard, the files written, the PDFs printed, the pixels of the
# screenshots) and the script ends with an error at the first step that did not do it.
# bash scripts/try-plansheet.sh [display]; NO_BUILD=1 uses the release build as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:74}
out=${OUT:-/tmp/try-plansheet}
source scripts/virtual_display.sh
build_release plansheet
rm -rf "$out"
mkdir -p "$out/files" "$build/bin/Userdata"
trial="$out/files/trial"

# A Windows directory of its own, so that the user's settings are left alone.
export KELVOR_WINDOWS_DIR KELVOR_PRINTER=pdf KELVOR_PRINT_DIR="$out/prints"
KELVOR_WINDOWS_DIR=$(mktemp -d)
mkdir -p "$KELVOR_PRINT_DIR"
start_virtual_display "$display"

fail() {
    echo "try-plansheet: $*" >&2
    exit 1
}
check() { python3 scripts/shot_check.py "$@"; }
caption() { xdotool getwindowname "$main"; }
# The text of the cells a goto reaches, through Copy and the clipboard.
copied() {
    goto "$1"
    printf '' | xclip -selection clipboard
    keys ctrl+c
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r' | tr '\t' ' '
}
goto() {
    local dialog
    xdotool windowactivate --sync "$main"
    keys F5
    dialog=$(window "^Goto$") || fail "F5 brought no Goto dialog"
    xdotool windowactivate --sync "$dialog"
    xdotool type --delay 60 "$1"
    keys Return
    for _ in $(seq 1 25); do
        xdotool search --onlyvisible --name "^Goto$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the Goto dialog stayed open for $1"
}
# Answers the message dialog that must come now with a key, after its screenshot.
answer() {
    local box
    box=$(window "^$1\$") || fail "no $1 box came"
    shot "$2" "$box"
    xdotool windowactivate --sync "$box"
    keys "$3"
}
# Types a full path into the file dialog that must come now.
use_file_dialog() {
    local dialog
    dialog=$(window "$1") || fail "no '$1' dialog came"
    xdotool windowactivate --sync "$dialog"
    keys ctrl+a
    xdotool type --delay 30 "$2"
    shot "$3" "$dialog"
    keys Return
}

"$build/bin/plansheet" &
app=$!
# The first activation runs File New: Enter takes "Open a new template", Enter again the preset
# company in manufacturing.
wizard=$(window "New Template") || fail "the first activation showed no New Template wizard"
shot 01-new-template "$wizard"
xdotool windowactivate --sync "$wizard"
keys Return
shot 02-template-page "$wizard"
keys Return
main=$(window "Kelvor Business Plan 4.0 Spreadsheet") || fail "no main window"
sleep 1
shot 03-template-open
[[ $(caption) == *" - (Untitled)" ]] || fail "a template opens untitled, the caption is '$(caption)'"
title=$(copied A1)
[[ $title == "Manufacturing Company business plan: assumptions" ]] || fail "the template is not open: A1 holds '$title'"

# The tool bars show pictures: coloured pixels over the buttons, where captions would be grey.
colours=$(check colourful "$out/03-template-open.png" 0 38 560 90)
[ "$colours" -gt 400 ] || fail "the tool bars show only $colours coloured pixels"

# Numbers and a formula on a sheet of its own: protection off (Data, Protection, Enabled), then
# Sheet, Insert Sheet.
xdotool windowactivate --sync "$main"
keys alt+d p e
keys alt+s i
goto A1
for entry in 10 20 30 "=SUM(A1:A3)"; do
    xdotool type --delay 80 "$entry"
    keys Return
done
shot 04-numbers-and-formula
[ "$(copied A1:A4)" = $'10\n20\n30\n60' ] || fail "the numbers and their sum are not in A1:A4"

# A whole row inserted above them (Goto 1:1, Edit, Insert): the formula follows its cells.
goto 1:1
keys alt+e i
shot 05-row-inserted
[ "$(copied A1:A5)" = $'\n10\n20\n30\n60' ] || fail "the row was not inserted above the numbers"

# Saved as trial.vts before the chart, so that the next Save As goes over an existing file.
keys alt+f a
use_file_dialog "Save File" "$trial" 06-save-as
sleep 1
[ -s "$trial.vts" ] || fail "Save As wrote no $trial.vts"
[[ $(caption) == *" - $trial.vts" ]] || fail "the caption does not name the saved file: '$(caption)'"

# A chart of the numbers: select them, Chart, New, and drag a frame in the grid.
goto A2:A4
shot 07-before-chart
keys alt+c n
read -r gx gy gw gh < <(xdotool getwindowgeometry --shell "$main" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
cx=$((gx + gw / 3)) cy=$((gy + gh / 3))
xdotool mousemove "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((cx + step * 50)) $((cy + step * 35))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
# A new chart comes selected; Esc leaves it, as the reopened file shows it.
keys Escape
shot 08-chart
chart_box="$cx $cy $((cx + 300)) $((cy + 210))"
# shellcheck disable=SC2086
[ "$(check diff "$out/07-before-chart.png" "$out/08-chart.png" $chart_box)" != none ] ||
    fail "no chart was drawn"

# Save As trial over the existing trial.vts: the overwrite question comes, and Yes replaces it.
before=$(md5sum <"$trial.vts")
xdotool windowactivate --sync "$main"
keys alt+f a
use_file_dialog "Save File" "$trial" 09-save-as-again
answer Confirmation 10-overwrite-question y
sleep 1
[ "$(md5sum <"$trial.vts")" != "$before" ] || fail "Yes at the overwrite question did not replace trial.vts"
grep -q '"charts"' "$trial.vts" || fail "trial.vts holds no chart"

# Open trial.vts again and go to the numbers' sheet: the chart is there.
xdotool windowactivate --sync "$main"
keys alt+f o
if confirm=$(WAIT=5 window "^Confirmation$" 2>/dev/null); then
    xdotool windowactivate --sync "$confirm"
    keys n
fi
use_file_dialog "Open File" "$trial.vts" 11-open
sleep 1.5
[[ $(caption) == *" - $trial.vts" ]] || fail "trial.vts did not open: '$(caption)'"
goto Sheet1!A2:A4
shot 12-reopened
# shellcheck disable=SC2086
[ "$(check diff "$out/08-chart.png" "$out/12-reopened.png" $chart_box)" = none ] ||
    fail "the reopened chart differs from the one drawn"

# Reports (F7): the template's default reports, all printed to PDF.
keys F7
reports=$(window "^Reports$") || fail "no Reports dialog"
sleep 0.5
shot 13-reports "$reports"
read -r rx ry rw rh < <(xdotool getwindowgeometry --shell "$reports" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
# The list of reports fills the right half of the page: a click in it, then all of them.
xdotool mousemove $((rx + rw * 3 / 4)) $((ry + rh / 3)) click 1
keys ctrl+a
shot 14-reports-chosen "$reports"
keys Return
sleep 3
mapfile -t pdfs < <(ls "$KELVOR_PRINT_DIR"/*.pdf 2>/dev/null)
[ "${#pdfs[@]}" -eq 3 ] || fail "the three default reports printed ${#pdfs[@]} PDFs"
printed=$(for pdf in "${pdfs[@]}"; do pdftotext -layout "$pdf" -; done)
for text in "Average price per unit" "Profit" "Cash"; do
    grep -q "$text" <<<"$printed" || fail "no report printed '$text'"
done
echo "reports printed: ${pdfs[*]##*/}"

# A report of the user's own over a sheet whose name needs quotes: User Defined, a name and
# 'Profit and Loss'!A4:C13, Add, then the new last line printed on its own.
keys F7
reports=$(window "^Reports$") || fail "no Reports dialog the second time"
xdotool windowactivate --sync "$reports"
keys alt+u
keys alt+r
xdotool type --delay 40 "Margins"
keys alt+b
xdotool type --delay 40 "'Profit and Loss'!A4:C13"
shot 14a-user-report "$reports"
keys alt+a
xdotool mousemove $((rx + rw * 3 / 4)) $((ry + rh / 3)) click 1
keys ctrl+End
shot 14b-user-report-chosen "$reports"
keys Return
sleep 2
mapfile -t pdfs < <(ls -t "$KELVOR_PRINT_DIR"/*.pdf 2>/dev/null)
[ "${#pdfs[@]}" -eq 4 ] || fail "the report on 'Profit and Loss' printed no PDF (${#pdfs[@]} in all)"
printed=$(pdftotext -layout "${pdfs[0]}" -)
grep -q "Direct wages" <<<"$printed" || fail "the report on 'Profit and Loss' did not print its rows"
grep -q "Month 1" <<<"$printed" && fail "the report on 'Profit and Loss' printed rows above A4:C13"
echo "user report printed: ${pdfs[0]##*/}"

# The chart again: a click selects it and a drag moves it 200 pixels left; Print puts it on
# paper; a click and Delete remove it and leave its figures.
xdotool windowactivate --sync "$main"
goto Sheet1!A2:A4
shot 22-chart-before-move
xdotool mousemove $((cx + 150)) $((cy + 105)) click 1
sleep 0.3
shot 23-chart-selected
xdotool mousemove $((cx + 150)) $((cy + 105)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove $((cx + 150 - step * 50)) $((cy + 105))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
shot 24-chart-moved
moved_box="$((cx - 200)) $cy $((cx + 100)) $((cy + 210))"
# shellcheck disable=SC2086
[ "$(check colourful "$out/24-chart-moved.png" $moved_box)" -gt 500 ] || fail "the chart was not moved left"
# shellcheck disable=SC2086
[ "$(check colourful "$out/24-chart-moved.png" $((cx + 110)) $cy $((cx + 300)) $((cy + 210)))" -lt 50 ] ||
    fail "the moved chart still shows where it was"
# The user report left its range as the print area; the figures and the chart become the print area.
goto A1:R40
keys alt+p a
keys ctrl+p
answer "Page Setup" 25-page-setup Return
answer Print 25-print-dialog Return
sleep 2
mapfile -t pdfs < <(ls -t "$KELVOR_PRINT_DIR"/*.pdf 2>/dev/null)
pdftoppm -r 40 "${pdfs[0]}" "$out/26-printed-chart"
page=$(ls "$out"/26-printed-chart*.ppm | head -1)
# The first series' blue on the printed page (a P6 picture: header, then RGB bytes).
python3 - "$page" <<'PY' || fail "the printed sheet holds no chart"
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
pixels = data[at + 1:]
blue = sum(1 for i in range(0, len(pixels) - 2, 3)
           if abs(pixels[i] - 0x33) < 40 and abs(pixels[i + 1] - 0x66) < 40 and pixels[i + 2] > 0xA0)
print("printed chart pixels:", blue)
sys.exit(0 if blue > 50 else 1)
PY
xdotool windowactivate --sync "$main"
xdotool mousemove $((cx - 50)) $((cy + 105)) click 1
shot 26-chart-selected-again
keys Delete
shot 27-chart-deleted
# shellcheck disable=SC2086
[ "$(check colourful "$out/27-chart-deleted.png" $moved_box)" -lt 50 ] || fail "Delete left the chart"
[ "$(copied A2:A4)" = $'10\n20\n30' ] || fail "deleting the chart touched the cells under it"

# A chart of the whole sheet: select everything, Chart, New, a frame over most of the grid.
# Paging down and up repaints under it; the time to answer the clipboard afterwards includes every
# repaint, against the same paging without the chart.
page_time() {
    local start end
    xdotool windowactivate --sync "$main"
    start=$(date +%s%N)
    for _ in 1 2 3 4 5; do xdotool key --delay 0 Page_Down Page_Up; done
    printf '' | xclip -selection clipboard
    xdotool key ctrl+c
    xclip -o -selection clipboard >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
goto A1
without=$(page_time)
goto A1:IV65536
keys alt+c n
xdotool mousemove $((gx + 120)) $((gy + 200)) mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((gx + 120 + step * 150)) $((gy + 200 + step * 90))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
shot 28-whole-sheet-chart
goto A1
with=$(page_time)
shot 29-whole-sheet-chart-paged
echo "ten repaints by Page Down/Up: ${with} ms under a whole-sheet chart, ${without} ms without"
[ "$with" -lt $((without + 500)) ] || fail "ten repaints under a whole-sheet chart took ${with} ms"

# A sheet named "Inputs & Costs" (Sheet, Rename Current) shows that name on its tab.
xdotool windowactivate --sync "$main"
shot 15-before-rename
keys alt+s r
rename=$(window "Kelvor Business Plan 4.0 Spreadsheet$") || fail "no box for the new sheet name"
sleep 0.3
keys ctrl+a
xdotool type --delay 60 "Inputs & Costs"
keys Return
sleep 0.5
shot 16-renamed
[ "$(check diff "$out/15-before-rename.png" "$out/16-renamed.png" 0 820 1280 900)" != none ] ||
    fail "the sheet tabs did not change on rename ($rename)"
keys ctrl+s
sleep 1
grep -q '"Inputs & Costs"' "$trial.vts" || fail "no sheet named 'Inputs & Costs' was saved"

# The zoom buttons: Zoom In moves the zoom box on, Zoom Out brings it back.
zoom_box="556 66 680 88"
read -r zoom_in_x zoom_out_x zoom_y <<<"518 543 76"
xdotool mousemove "$zoom_in_x" "$zoom_y" click 1
sleep 0.5
shot 17-zoom-in
# shellcheck disable=SC2086
[ "$(check diff "$out/16-renamed.png" "$out/17-zoom-in.png" $zoom_box)" != none ] ||
    fail "Zoom In left the zoom box as it was"
xdotool mousemove "$zoom_out_x" "$zoom_y" click 1
sleep 0.5
shot 18-zoom-out
# shellcheck disable=SC2086
[ "$(check diff "$out/16-renamed.png" "$out/18-zoom-out.png" $zoom_box)" = none ] ||
    fail "Zoom Out did not bring the zoom box back to 100%"

# Exit with the workbook changed: Esc at the prompt keeps the window open, No ends the program.
xdotool windowactivate --sync "$main"
goto A1
keys alt+f x
answer Confirmation 19-save-prompt Escape
sleep 0.5
shot 20-still-open
kill -0 "$app" 2>/dev/null || fail "Esc at the save prompt ended the program"
xdotool windowactivate --sync "$main"
keys alt+f x
answer Confirmation 21-save-prompt-again n
for _ in $(seq 1 25); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$app" 2>/dev/null && fail "No at the save prompt did not end the program"
wait "$app" || fail "the program ended with an error"
app=
echo "try-plansheet: every step did what it should; screenshots in $out"
