#!/usr/bin/env bash
# How long planwriter takes from its start to the "Open a plan" dialog on the screen, the first
# window the user works in, on a virtual display with a window manager (warm cache: the first start
# is not counted). bash scripts/try-startup.sh [display] [starts]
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
for run in $(seq 0 "$starts"); do
    begin=$(date +%s%N)
    "$programs/planwriter" &
    app=$!
    until xdotool search --onlyvisible --name "Open a plan" >/dev/null 2>&1; do :; done
    end=$(date +%s%N)
    [ "$run" -gt 0 ] && times+=($(((end - begin) / 1000000)))
    [ "$run" -eq "$starts" ] && shot startup
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start to \"Open a plan\" shown, ms: $(echo "$sorted" | tr '\n' ' ')"
echo "median: $(echo "$sorted" | sed -n "$(((${#times[@]} + 1) / 2))p") ms"
