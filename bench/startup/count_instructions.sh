#!/usr/bin/env bash
# The instructions planwriter's main thread runs from its start to the first paint of its splash and
# of its editor window, beside a bare Qt window to its first paint, under callgrind on a virtual
# display with a window manager. Unlike wall time, the counts do not depend on the load of the
# machine. Only the main thread is counted: the windows wait for it alone, while the work of the
# other threads (the printer looked for ahead, Qt's X event reader) runs beside it. The splash is
# painted at the first backing-store flush; the editor window is painted, and its picture flushed,
# when the start documents begin to load (the splash may be flushed again in between); the counts
# of callgrind's dumps up to there are added.
#
# bash bench/startup/count_instructions.sh [display]
# BEFORE=folder counts a saved earlier planwriter too: the folder holds planwriter and the project's
# shared libraries (libRyx32.so and libkelvor_*.so) of that build.
set -euo pipefail
cd "$(dirname "$0")/../.."
display=${1:-:77}
out=${OUT:-/tmp/count-startup}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
mkdir -p "$out"
rm -f "$out"/callgrind.*
# shellcheck disable=SC2046
g++ -O2 -fPIC bench/startup/bare_window.cpp -o "$out/bare_window" $(pkg-config --cflags --libs Qt6Widgets)
writer_programs_folder
start_virtual_display "$display"

# run NAME PROGRAM [LIBRARIES]: the program under callgrind, with a dump after every flush and before
# the start documents load, ended once its first window is painted.
run() {
    local name=$1 program=$2 libraries=${3:-} splash= total=
    LD_LIBRARY_PATH=$libraries valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/callgrind.$name.%p" \
        --dump-after='QBackingStore::flush*' --dump-before='writer::TfrmEdit::LoadStartDocuments*' \
        "$program" >"$out/valgrind.$name.log" 2>&1 &
    app=$!
    for _ in $(seq 1 600); do
        total=$(painted "$out/callgrind.$name.$app" "$([ "$name" = bare ] && echo 0 || echo 1)")
        [ -n "$total" ] && break
        sleep 0.5
    done
    splash=$(painted "$out/callgrind.$name.$app" 0)
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
    if [ "$name" = bare ]; then
        echo "$name: ${total:-?} instructions to the first painted window"
    else
        echo "$name: ${splash:-?} instructions to the splash painted, ${total:-?} to the editor window painted"
    fi
}

# painted PREFIX EDITOR: the main thread's dumps added up to the first flush (with EDITOR 1, up to
# the start documents' load); nothing while that dump is not written yet.
painted() {
    local total=0 part file count
    for part in $(seq 1 100); do
        file="$1.$part-01"
        [ -f "$file" ] || return 0
        count=$(awk '/^totals:/ {print $2}' "$file")
        [ -n "$count" ] || return 0
        total=$((total + count))
        case "$(grep -m1 '^desc: Trigger' "$file")" in
            *LoadStartDocuments*) if [ "$2" = 1 ]; then
                echo "$total"
                return 0
            fi ;;
            *flush*) if [ "$2" = 0 ]; then
                echo "$total"
                return 0
            fi ;;
        esac
    done
}

run bare "$out/bare_window"
run planwriter "$programs/planwriter"
if [ -n "${BEFORE:-}" ]; then
    cp "$BEFORE/planwriter" "$BEFORE/libRyx32.so" "$programs/"
    run before "$programs/planwriter" "$BEFORE"
fi
