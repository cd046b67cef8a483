#!/usr/bin/env bash
# Uses planwriter as a user would on a virtual display: creates a plan from the template, walks the
# sections with the advice pane, opens the help window and searches it, with a screenshot at each
# step in $out (default /tmp/tour-planwriter-help). bash scripts/tour-planwriter-help.sh [display]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:72}
out=${OUT:-/tmp/tour-planwriter-help}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
mkdir -p "$out"

export KELVOR_PRINTER=pdf
writer_programs_folder
start_virtual_display "$display"

"$programs/planwriter" &
app=$!
plan=$(window "Open a plan")
sleep 1
shot 1-start "$plan"

# A new plan through "&New...": its name, then OK in both dialogs; the quick guide closed.
xdotool windowactivate --sync "$plan" key alt+n
new=$(window "Create a new plan")
xdotool windowactivate --sync "$new" type --delay 60 "Moorland $(date +%H%M%S)"
shot 2-new-plan-name "$new"
keys Return
sleep 0.5
xdotool windowactivate --sync "$plan" key alt+o
sleep 2
if tips=$(window "A quick guide to editing"); then
    xdotool windowactivate --sync "$tips" key Return
    sleep 0.5
fi
main=$(window "Kelvor Business Plan 3.1 \\[")
xdotool windowactivate --sync "$main"
shot 3-new-plan "$main"

# Through the sections: the advice pane follows.
for _ in 1 2 3 4 5 6 7 8 9; do keys F6; done
shot 4-legal-structure "$main"
keys F12
shot 5-blue-text "$main"

# Help, Help Topics, and a search in it.
keys alt+h
keys Return
help=$(window "Kelvor Business Plan Help")
shot 6-help-window "$help"
xdotool windowactivate --sync "$help" mousemove --window "$help" 575 21 click 1
xdotool type --delay 40 "spelling"
keys Return
shot 7-help-search "$help"
