#!/usr/bin/env bash
# How long planwriter takes from its start to its splash on the screen and painted there, to its
# editor window and to the "Open a plan" dialog, the first window the user works in, beside a bare Qt
# window started the same way, on a virtual display with a window manager (warm cache: the first
# start is not counted), in wall time and in the program's own processor time (which a busy machine
# disturbs less). A window is painted when its centre shows the window colour, not what was under it.
# How long each program's main window shows unpainted (mapped, but showing what was under it) is
# timed the same way.
# plansheet is timed the same way in the same rounds: to its splash shown and painted, to its main
# window and to the "New Template" dialog of its first activation.
# bash scripts/try-startup.sh [display] [starts]
# BEFORE=folder times a saved earlier planwriter too, in the same rounds: the folder holds planwriter
# and the project's shared libraries (libRyx32.so and libkelvor_*.so) of that build.
# SHEET_BEFORE=program times an earlier build's plansheet too, started where it was built (its
# libraries and its data beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:76}
starts=${2:-7}
out=${OUT:-/tmp/try-startup}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic plansheet
mkdir -p "$out"

writer_programs_folder
# shellcheck disable=SC2046
g++ -O2 -fPIC bench/startup/bare_window.cpp -o "$out/bare_window" $(pkg-config --cflags --libs Qt6Widgets)
gcc -O2 bench/startup/first_paint_probe.c -o "$out/first_paint_probe" -lX11
# The window colour of Qt's style, in which both first windows are painted.
painted_colour=efefef
if [ -n "${BEFORE:-}" ]; then
    before_programs="$KELVOR_WINDOWS_DIR/before"
    cp -r "$programs" "$before_programs"
    cp "$BEFORE/planwriter" "$BEFORE/libRyx32.so" "$before_programs/"
fi
start_virtual_display "$display"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

bare=()
barePainted=()
bareCpu=()
# Per program, at its window shown: processor ms in the program itself and in the kernel for it,
# and the page faults taken (each costs the kernel time, many times more on a virtual machine).
declare -A user system faults
ticks=$(getconf CLK_TCK)
# shown TITLE: polls until a window of that title is on the screen.
shown() {
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do :; done
}
# processor ms the process $app has used so far.
used_ms() {
    awk -v ticks="$ticks" '{print int(($14 + $15) * 1000 / ticks)}' "/proc/$app/stat"
}
# note_usage NAME: adds the user and system ms and the page faults of $app to NAME's lists.
note_usage() {
    local u s f
    read -r f u s < <(awk -v ticks="$ticks" '{print $10, int($14 * 1000 / ticks), int($15 * 1000 / ticks)}' \
        "/proc/$app/stat")
    user[$1]+=" $u"
    system[$1]+=" $s"
    faults[$1]+=" $f"
}
since() {
    echo $((($(date +%s%N) - $1) / 1000000))
}
# timed_start WALL PAINTED CPU CLASS PROGRAM: starts the program, waits until its window of that
# class shows and is painted, adds the wall milliseconds to both to the arrays named WALL and PAINTED
# and the processor milliseconds to CPU and its usage to WALL's lists (the first round is not
# counted) and ends the program.
timed_start() {
    local -n wall=$1 painted=$2 used=$3
    local begin mappedAfter paintedAfter
    begin=$(date +%s%N)
    "$5" &
    app=$!
    read -r _ mappedAfter _ paintedAfter < <("$out/first_paint_probe" "$4" "$painted_colour" "$begin")
    if [ "$run" -gt 0 ]; then
        wall+=("$mappedAfter")
        painted+=("$paintedAfter")
        used+=($(used_ms))
        note_usage "$1"
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}
# timed_plansheet NAME PROGRAM: plansheet to its splash shown and painted (its centre is the
# product's name; a point of its background is looked at), its main window shown (and how long it
# shows unpainted) and "New Template", into the arrays NAME_sheetSplash, NAME_sheetSplashPainted,
# NAME_sheetMain, NAME_sheetMainBlank and NAME_sheetNew.
timed_plansheet() {
    local -n splash=$1_sheetSplash splashPainted=$1_sheetSplashPainted main=$1_sheetMain
    local -n new=$1_sheetNew mainBlank=$1_sheetMainBlank
    local begin mappedAfter paintedAfter mainAfter mainPaintedAfter
    begin=$(date +%s%N)
    KELVOR_PRINTER=pdf "$2" &
    app=$!
    read -r _ mappedAfter _ paintedAfter < <("$out/first_paint_probe" plansheet "$painted_colour" "$begin" 12 12)
    # A cell of the empty sheet, away from where "New Template" comes up, is looked at.
    read -r _ mainAfter _ mainPaintedAfter < <("$out/first_paint_probe" "plansheet/$sheet_title" ffffff \
        "$begin" 143 311)
    shown "New Template"
    if [ "$run" -gt 0 ]; then
        splash+=("$mappedAfter")
        splashPainted+=("$paintedAfter")
        main+=("$mainAfter")
        mainBlank+=($((mainPaintedAfter - mainAfter)))
        new+=($(since "$begin"))
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}
# timed_planwriter NAME PROGRAM: planwriter to its splash shown and painted, its editor window shown
# (and how long it shows unpainted) and "Open a plan", into the arrays NAME_splash,
# NAME_splashPainted, NAME_editor, NAME_editorBlank, NAME_editorCpu, NAME_open and NAME_openCpu.
timed_planwriter() {
    local -n splash=$1_splash splashPainted=$1_splashPainted editor=$1_editor editorCpu=$1_editorCpu
    local -n editorBlank=$1_editorBlank open=$1_open openCpu=$1_openCpu
    local begin mappedAfter paintedAfter editorAfter editorPaintedAfter editorUsed
    begin=$(date +%s%N)
    "$2" &
    app=$!
    read -r _ mappedAfter _ paintedAfter < <("$out/first_paint_probe" planwriter "$painted_colour" "$begin")
    # The editor's centre is under the splash: a point of its empty window left of it is looked at.
    read -r _ editorAfter _ editorPaintedAfter < <("$out/first_paint_probe" "planwriter/$editor_title" \
        "$painted_colour" "$begin" 100 300)
    editorUsed=$(used_ms)
    [ "$run" -gt 0 ] && note_usage "$1 editor"
    shown "Open a plan"
    if [ "$run" -gt 0 ]; then
        splash+=("$mappedAfter")
        splashPainted+=("$paintedAfter")
        editor+=("$editorAfter")
        editorBlank+=($((editorPaintedAfter - editorAfter)))
        editorCpu+=("$editorUsed")
        open+=($(since "$begin"))
        openCpu+=($(used_ms))
    fi
    [ "$1" = now ] && [ "$run" -eq "$starts" ] && shot startup
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}
editor_title="Kelvor Business Plan 3.1"
sheet_title="Kelvor Business Plan 4.0 Spreadsheet - (Untitled)"
declare -a now_splash now_splashPainted now_editor now_editorBlank now_editorCpu now_open now_openCpu
declare -a before_splash before_splashPainted before_editor before_editorBlank before_editorCpu before_open
declare -a before_openCpu
declare -a now_sheetSplash now_sheetSplashPainted now_sheetMain now_sheetMainBlank now_sheetNew
declare -a before_sheetSplash before_sheetSplashPainted before_sheetMain before_sheetMainBlank before_sheetNew
for run in $(seq 0 "$starts"); do
    timed_start bare barePainted bareCpu bare_window "$out/bare_window"
    timed_planwriter now "$programs/planwriter"
    if [ -n "${BEFORE:-}" ]; then
        LD_LIBRARY_PATH=$BEFORE timed_planwriter before "$before_programs/planwriter"
    fi
    timed_plansheet now "$build/bin/plansheet"
    if [ -n "${SHEET_BEFORE:-}" ]; then
        timed_plansheet before "$SHEET_BEFORE"
    fi
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# report LABEL VALUES...: the values with their median.
report() {
    local label=$1
    shift
    echo "$label: $* (median $(median "$@"))"
}
report "bare Qt window: start to shown, wall ms" "${bare[@]}"
report "bare Qt window: start to painted, wall ms" "${barePainted[@]}"
report "bare Qt window: processor ms" "${bareCpu[@]}"
for name in now before; do
    [ "$name" = before ] && [ -z "${BEFORE:-}" ] && continue
    declare -n splash=${name}_splash splashPainted=${name}_splashPainted editor=${name}_editor
    declare -n editorBlank=${name}_editorBlank editorCpu=${name}_editorCpu
    declare -n open=${name}_open openCpu=${name}_openCpu
    label=planwriter
    [ "$name" = before ] && label="planwriter before"
    report "$label: start to splash shown, wall ms" "${splash[@]}"
    report "$label: start to splash painted, wall ms" "${splashPainted[@]}"
    report "$label: start to editor window shown, wall ms" "${editor[@]}"
    report "$label: editor window shown unpainted, wall ms" "${editorBlank[@]}"
    report "$label: processor ms by then" "${editorCpu[@]}"
    report "$label: start to \"Open a plan\" shown, wall ms" "${open[@]}"
    report "$label: processor ms by then" "${openCpu[@]}"
done
for name in now before; do
    [ "$name" = before ] && [ -z "${SHEET_BEFORE:-}" ] && continue
    label=plansheet
    [ "$name" = before ] && label="plansheet before"
    for step in "sheetSplash:start to splash shown" "sheetSplashPainted:start to splash painted" \
        "sheetMain:start to main window shown" "sheetMainBlank:main window shown unpainted" \
        'sheetNew:start to "New Template" shown'; do
        declare -n values=${name}_${step%%:*}
        report "$label: ${step#*:}, wall ms" "${values[@]}"
    done
done
for name in bare "now editor" "before editor"; do
    [ -n "${user[$name]:-}" ] || continue
    # shellcheck disable=SC2086
    echo "$name at its window shown, medians: user ms $(median ${user[$name]}), system ms" \
        "$(median ${system[$name]}), page faults $(median ${faults[$name]})"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
