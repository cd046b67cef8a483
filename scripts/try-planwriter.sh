#!/usr/bin/env bash
# Uses the writer as a user would: the release build on a virtual display with a window manager,
# driven by keys and clicks through xdotool, with screenshots in $out (default /tmp/try-planwriter).
# Keys go where the user's go, to the window in front; each step checks that the window it expects
# is the one in front, with the focus, and fails otherwise. No window is ever activated by name.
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

editor_title="^Kelvor Business Plan 3.1 \\[[^]]*\\]$"

# Closes the tips window when it comes up after an open.
close_tips() {
    local tips
    if tips=$(WAIT=15 on_top "^A quick guide to editing$" "$1" 2>/dev/null); then
        shot "$1" "$tips"
        keys Return
    fi
}
# Starts the program and waits for "Open a plan" in front.
start() {
    "$programs/planwriter" &
    app=$!
    plan=$(on_top "^Open a plan$" "$1")
    sleep 1
}
# The editor in front, with its caption naming the plan once.
editor() {
    editor=$(on_top "$editor_title" "$1")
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

# Printer Setup from the File menu: its Name list shows the printer that printing goes to (the CUPS
# default, or the PDF printer with the folder its files go to), and paper and orientation only: no
# pages, copies or order, which belong to printing. Alt+N and Alt+Down open the list for the
# screenshot; Esc closes the list, a second Esc the dialog.
walk_printer_setup() {
    keys alt+f r
    local setup
    setup=$(on_top "^Print Setup$" "$1")
    shot "$1" "$setup"
    keys alt+n alt+Down
    sleep 0.5
    shot "$1-names"
    keys Escape
    on_top "^Print Setup$" "$1-list-closed" >/dev/null
    keys Escape
    editor "$1-closed"
}

name="Try $(date +%H%M%S)"
start 01-open-a-plan
shot 01-open-a-plan "$plan"
# F1 in "Open a plan": its help, in front of it; closed again with the window manager's Alt+F4.
keys F1
help=$(on_top "^Kelvor Business Plan Help$" 01-help)
shot 01-help "$help"
keys alt+F4
on_top "^Open a plan$" 01-back >/dev/null
# A new plan through "&New...": a name the catalogue cannot hold first, then a good one.
keys alt+n
new=$(on_top "^Create a new plan$" 02-new)
xdotool type --delay 60 "a=b"
keys Return
box=$(on_top "^Information$" 02-name-refused)
shot 02-name-refused "$box"
keys Return
on_top "^Create a new plan$" 02-new-again >/dev/null
keys ctrl+a
xdotool type --delay 60 "$name"
keys Return
on_top "^Open a plan$" 02-back >/dev/null
# Delete asks first; No keeps the plan.
keys alt+d
question=$(on_top "^Confirmation$" 02-delete-question)
shot 02-delete-question "$question"
keys Escape
on_top "^Open a plan$" 02-kept >/dev/null
keys alt+o
close_tips 02-tips
editor 03-new-plan
shot 03-new-plan
# The next blue text is selected by F12 and typed over; the typed word is made bold by Ctrl+B.
keys F12
shot 04-placeholder-selected
xdotool type --delay 80 "Acme"
keys shift+Left shift+Left shift+Left shift+Left ctrl+b
shot 05-typed-bold
keys End Down Down Down
shot 06-navigator-follows
# F1 in the plan: the help of the plan window.
keys F1
help=$(on_top "^Kelvor Business Plan Help$" 06-help)
shot 06-help "$help"
keys alt+F4
editor 06-help-closed
# Saved by Ctrl+S, then closed: a saved plan closes without a question.
keys ctrl+s
shot 07-saved
keys alt+f x
ended 08-closed

# Reopened: the catalogue's plan, with the typed bold word.
start 09-open-again
shot 09-open-again "$plan"
keys alt+o
close_tips 09-tips-again
editor 10-reopened
shot 10-reopened
# Find the typed word, then replace every "business" with "venture".
keys ctrl+f
find=$(on_top "^Find$" 11-find)
xdotool type --delay 40 "Acme"
keys Return
shot 11-found "$find"
keys Escape
editor 11-find-closed
# Typing goes back into the plan, after the found word.
xdotool type --delay 60 "X"
shot 11-typed-after-find
keys alt+e e
replace=$(on_top "^Replace$" 12-replace)
xdotool type --delay 40 "business"
keys Tab
xdotool type --delay 40 "venture"
shot 12-replace "$replace"
keys alt+a
shot 13-replaced-all
keys Escape
editor 13-replace-closed
xdotool type --delay 60 "Y"
shot 13-typed-after-replace
# Spelling: the first word that the dictionary lacks, then Cancel.
keys F9
if spell=$(WAIT=25 on_top "^Spelling$" 14-spelling 2>/dev/null); then
    shot 14-spelling "$spell"
    keys Escape
else
    shot 14-spelling-none
    keys Return
fi
editor 14-spelling-closed
# Print preview: the first page, then the next one; Esc closes it.
keys alt+f w
preview=$(on_top "^Print Preview$" 15-preview)
shot 15-preview
keys alt+p n
shot 16-preview-next
keys Escape
editor 16-preview-closed
# Page setup and options, each left with Esc.
keys alt+f u
setup=$(on_top "^Page Setup$" 17-page-setup)
shot 17-page-setup "$setup"
keys Escape
editor 17-page-setup-closed
walk_printer_setup 17-printer-setup
keys alt+v o
options=$(on_top "^Options$" 18-options)
shot 18-options "$options"
keys Escape
editor 18-options-closed
xdotool type --delay 60 "Z"
shot 18-typed-after-options
# Export: the documents folder (home without one) and the plan's name.
keys alt+f e
export=$(on_top "^Export$" 19-export)
shot 19-export "$export"
keys Escape
editor 19-export-closed
# The font dialog names the plan's face.
keys F3
font=$(on_top "^Font$" 20-font)
shot 20-font "$font"
keys Escape
editor 20-font-closed
# An unsaved change: Exit asks, and Yes saves and closes.
keys ctrl+End
xdotool type --delay 60 " More"
keys alt+f x
question=$(on_top "^Confirmation$" 21-save-question)
shot 21-save-question "$question"
keys Return
ended 22-closed

# ---- A new user's rough edges: keys in "Open a plan" and the help, where windows open, start-up.

# inside_screen ID NAME: the window's frame lies inside the 1280 x 900 screen; fails otherwise.
inside_screen() {
    local x y width height
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr 'A-Z' 'a-z')"
    echo "$2: ${width}x${height} at $x,$y"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + width)) -gt 1280 ] || [ $((y + height)) -gt 900 ]; then
        echo "$2 lies partly off the screen" >&2
        return 1
    fi
}

# The start-up as the user sees it: the screen every tenth of a second until "Open a plan" is up,
# with each shown window's title, so that a window mapped blank shows in the pictures.
startup_frames() {
    "$programs/planwriter" &
    app=$!
    for frame in $(seq -w 1 40); do
        python3 scripts/screen_shot.py "$out/30-startup-$frame.png" 2>/dev/null || true
        echo "frame $frame: $(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | tr '\n' '|')"
        xdotool search --onlyvisible --name "^Open a plan$" >/dev/null 2>&1 && break
        sleep 0.1
    done
    plan=$(on_top "^Open a plan$" 30-startup)
}

# Help from "Open a plan" opens inside the screen and Esc closes it; Enter then opens the plan (OK is
# the default button wherever the focus stands); in the plan, the date picker opens beside the
# selected text and the help inside the screen, and Esc closes each.
new_user_edges() {
    startup_frames
    keys alt+h
    help=$(on_top "^Kelvor Business Plan Help$" 31-help-from-open)
    shot 31-help-from-open "$help"
    inside_screen "$help" "help from Open a plan"
    keys Escape
    on_top "^Open a plan$" 31-help-closed >/dev/null
    keys Return
    close_tips 32-tips
    editor 32-opened-by-enter
    shot 32-opened-by-enter
    keys F12 alt+e d
    picker=$(xdotool search --onlyvisible --name "^Calendar$" | tail -1)
    shot 33-date-picker
    inside_screen "$picker" "date picker"
    keys Escape
    editor 33-picker-closed
    keys F1
    help=$(on_top "^Kelvor Business Plan Help$" 34-help)
    inside_screen "$help" "help from the plan"
    keys Escape
    editor 34-help-closed
    keys alt+f x
    if question=$(WAIT=10 on_top "^Confirmation$" 35-save-question 2>/dev/null); then
        shot 35-save-question "$question"
        keys n
    fi
    ended 35-closed
}
new_user_edges
