#!/usr/bin/env bash
# Prints a plan as a user would and puts the paper beside the screen: the release writer on a virtual
# display opens a plan with coloured, bold, underlined and justified text and a table, prints it
# through File > Print Plan to the PDF printer, and the first page is rasterised next to a screenshot
# of the editor. Both land in $out (default /tmp/try-print).
# [NO_BUILD=1] bash scripts/try-print.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:72}
out=${OUT:-/tmp/try-print}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
rm -rf "$out"
mkdir -p "$out/pdf" "$build/bin/userdata"

# A Windows directory of its own, so that the user's settings are left alone; the prints go to $out.
export KELVOR_WINDOWS_DIR KELVOR_PRINTER=pdf KELVOR_PRINT_DIR="$out/pdf"
KELVOR_WINDOWS_DIR=$(mktemp -d)
start_virtual_display "$display"

# Answers a box with the given title by Return, after a picture of it, when one comes up.
answer() {
    local box
    if box=$(WAIT=10 window "$1"); then
        shot "$2" "$box"
        xdotool windowactivate --sync "$box" key Return
        sleep 0.5
    fi
}
# Opens a plan through the "Open a plan" dialog: a new one named $1, or else the one selected.
open_plan() {
    local plan
    plan=$(window "Open a plan")
    sleep "${SETTLE:-3}"
    if [ -n "${1:-}" ]; then
        xdotool windowactivate --sync "$plan" key alt+n
        local new
        new=$(window "Create a new plan")
        sleep 1
        xdotool windowactivate --sync "$new" type --delay 60 "$1"
        keys Return
        answer "Information" 00-information
    fi
    xdotool windowactivate --sync "$plan" key alt+o
    sleep 2
    answer "A quick guide to editing" 00-tips
}

# The plan's file: given on the command line, a new plan is saved to it and a plan opened later is
# read from it.
file="$out/print-trial.kv3"
"$build/bin/planwriter" "$file" &
app=$!
open_plan "Print trial $(date +%H%M%S)"
shot 00-new-plan
# The plan was saved when it was made: the program is ended without its save question, which on
# this display takes no keys.
quit() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
quit

# The plan's text, in the control's RTF: colours, bold, underline, a justified paragraph, a table.
cat >"$file" <<'RTF'
{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red200\green0\blue0;\red0\green0\blue200;\red0\green130\blue0;}
\pard\fs32\b Print trial\b0\par
\pard\sa120\fs24 Plain, {\cf1 red}, {\cf2 blue}, {\cf3 green}, {\b bold}, {\ul underlined} and {\b\ul\cf1 all three together}.\par
\pard\qj\sa120 Justified: the plan sets out how the business will win its first customers, what it will charge them, how much it must borrow and when the borrowing will be paid back, so that a reader can judge it at a glance.\par
\trowd\clbrdrt\clbrdrl\clbrdrb\clbrdrr\cellx3000\clbrdrt\clbrdrl\clbrdrb\clbrdrr\cellx6000
\intbl Cell one\cell {\cf2 Cell two}\cell\row
\pard After the table.\par}
RTF

"$build/bin/planwriter" "$file" &
app=$!
open_plan
editor=$(window "Kelvor Business Plan 3.1 \[")
xdotool windowactivate --sync "$editor"
sleep "${SETTLE:-3}"
keys ctrl+Home
shot 01-screen
keys alt+f p
for _ in $(seq 1 50); do
    ls "$out/pdf"/*.pdf >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 2
shot 02-after-print
pdf=$(ls "$out/pdf"/*.pdf | head -1)
pdftoppm -r 96 -png -singlefile -f 1 -l 1 "$pdf" "$out/03-paper"
echo "paper $out/03-paper.png"
pdftotext -layout "$pdf" - | head -20
quit
