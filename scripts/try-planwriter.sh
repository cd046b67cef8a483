#!/usr/bin/env bash
# Uses the writer as a user would: the release build on a virtual display with a window manager,
# driven by keys and clicks through xdotool, with screenshots in $out (default /tmp/try-planwriter).
# bash scripts/try-planwriter.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:75}
out=${OUT:-/tmp/try-planwriter}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
mkdir -p "$out"

writer_programs_folder
start_virtual_display "$display"

# Closes the tips window when it comes up after an open.
close_tips() {
    local tips
    if tips=$(window "A quick guide to editing"); then
        shot "$1" "$tips"
        xdotool windowactivate --sync "$tips" key Return
        sleep 0.5
    fi
}
# Starts the program and waits for "Open a plan".
start() {
    "$programs/planwriter" &
    app=$!
    plan=$(window "Open a plan")
    sleep 1
}
# The editor window, activated.
editor() {
    editor=$(window "Kelvor Business Plan 3.1 \\[")
    xdotool windowactivate --sync "$editor"
    sleep 0.3
}
# Waits for the program to end; fails when it does not.
ended() {
    for _ in $(seq 1 25); do
        kill -0 "$app" 2>/dev/null || { echo "planwriter closed"; return 0; }
        sleep 0.2
    done
    echo "planwriter still running" >&2
    shot "$1-still-running"
    return 1
}

name="Try $(date +%H%M%S)"
start
shot 01-open-a-plan "$plan"
# A new plan through "&New...": its name, then OK in both dialogs.
xdotool windowactivate --sync "$plan" key alt+n
new=$(window "Create a new plan")
xdotool windowactivate --sync "$new" type --delay 60 "$name"
keys Return
sleep 0.5
xdotool windowactivate --sync "$plan" key alt+o
sleep 2
close_tips 02-tips
editor
shot 03-new-plan
# The next blue text is selected by F12 and typed over; the typed word is made bold by Ctrl+B.
keys F12
shot 04-placeholder-selected
xdotool type --delay 80 "Acme"
keys shift+Left shift+Left shift+Left shift+Left ctrl+b
shot 05-typed-bold
keys End Down Down Down
shot 06-navigator-follows
# Saved by Ctrl+S, then closed: a saved plan closes without a question.
keys ctrl+s
shot 07-saved
keys alt+f x
ended 08-closed

# Reopened: the catalogue's plan, with the typed bold word.
start
shot 09-open-again "$plan"
xdotool windowactivate --sync "$plan" key alt+o
sleep 2
close_tips 09-tips-again
editor
shot 10-reopened
# Find the typed word, then replace every "business" with "venture".
keys ctrl+f
find=$(window "^Find$")
xdotool windowactivate --sync "$find" type --delay 40 "Acme"
keys Return
shot 11-found "$find"
keys Escape
editor
keys alt+e e
replace=$(window "^Replace$")
xdotool windowactivate --sync "$replace" type --delay 40 "business"
keys Tab
xdotool type --delay 40 "venture"
shot 12-replace "$replace"
keys alt+a
shot 13-replaced-all
editor
# Spelling: the first word that the dictionary lacks, then Cancel.
keys F9
if spell=$(window "^Spelling$"); then
    shot 14-spelling "$spell"
    xdotool windowactivate --sync "$spell" key Escape
    sleep 0.5
else
    shot 14-spelling-none
    keys Return
fi
editor
# Print preview: the first page, then the next one, then Close.
keys alt+f w
preview=$(window "^Print Preview$")
shot 15-preview
xdotool windowactivate --sync "$preview" key alt+p n
shot 16-preview-next
xdotool windowactivate --sync "$preview" key alt+f c
sleep 0.5
editor
# Page setup and options, each left with Cancel.
keys alt+f u
setup=$(window "^Page Setup$")
shot 17-page-setup "$setup"
xdotool windowactivate --sync "$setup" key Escape
sleep 0.5
editor
keys alt+v o
options=$(window "^Options$")
shot 18-options "$options"
xdotool windowactivate --sync "$options" key Escape
sleep 0.5
editor
# An unsaved change: Exit asks, and Yes saves and closes.
keys ctrl+End
xdotool type --delay 60 " More"
keys alt+f x
question=$(window "^Confirmation$")
shot 19-save-question "$question"
xdotool windowactivate --sync "$question" key Return
ended 20-closed
