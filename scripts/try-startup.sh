#!/usr/bin/env bash
# How long planwriter takes from its start to the "Open a plan" dialog on the screen, the first
# window the user works in, on a virtual display with a window manager (warm cache: the first start
# is not counted), in wall time and in the program's own processor time (which a busy machine
# disturbs less). bash scripts/try-startup.sh [display] [starts]
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:76}
starts=${2:-7}
out=${OUT:-/tmp/try-startup}
source scripts/virtual_display.sh
build_release planwriter Ryx32 Ryx32pic
mkdir -p "$out"

writer_programs_folder
start_virtual_display "$display"

times=()
cpu=()
ticks=$(getconf CLK_TCK)
for run in $(seq 0 "$starts"); do
    begin=$(date +%s%N)
    "$programs/planwriter" &
    app=$!
    until xdotool search --onlyvisible --name "Open a plan" >/dev/null 2>&1; do :; done
    end=$(date +%s%N)
    used=$(awk '{print $14 + $15}' "/proc/$app/stat")
    if [ "$run" -gt 0 ]; then
        times+=($(((end - begin) / 1000000)))
        cpu+=($((used * 1000 / ticks)))
    fi
    [ "$run" -eq "$starts" ] && shot startup
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "start to \"Open a plan\" shown, wall ms: ${times[*]} (median $(median "${times[@]}"))"
echo "processor ms used by then: ${cpu[*]} (median $(median "${cpu[@]}"))"
