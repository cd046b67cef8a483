#!/usr/bin/env bash
# The keystroke benchmark of two builds (the previous one and this one) taking turns in one run, each
# run with its QTextEdit beside it; prints the medians over the runs of each build's round medians.
# Usage: bench/typing/compare.sh OLD_BUILD NEW_BUILD [RUNS] [PARAGRAPHS...]
# Run it on the display the figures are for (DISPLAY, QT_QPA_PLATFORM=xcb).
set -euo pipefail
old=${1:?previous build folder}
new=${2:?this build folder}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(230 1467 6570)
out=$(mktemp -d)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in "${sizes[@]}"; do
    for run in $(seq 1 "$runs"); do
        for build in old new; do
            folder=$old
            [ $build = new ] && folder=$new
            "$folder/bin/typing_bench" --benchmark_filter="^Keystroke/$size/" --benchmark_format=json \
                >"$out/$build-$size-$run.json" 2>/dev/null
        done
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" "$runs" "${sizes[@]}" <<'PY'
import json, statistics, sys
out, runs, sizes = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
keys = ["pages", "wall_us", "qte_wall_us", "wall_x", "cpu_us", "qte_cpu_us", "cpu_x", "xreq", "qte_xreq",
        "events", "qte_events", "painted_us", "qte_painted_us", "sync_us", "qte_sync_us"]
print("build paragraphs " + " ".join(keys))
for size in sizes:
    for build in ("old", "new"):
        values = {k: [] for k in keys}
        for run in range(1, runs + 1):
            with open(f"{out}/{build}-{size}-{run}.json") as f:
                bench = json.load(f)["benchmarks"][0]
            for k in keys:
                # A build from before a counter existed shows it as nan.
                values[k].append(bench.get(k, float("nan")))
        print(build, size, " ".join(f"{statistics.median(values[k]):.3g}" for k in keys))
PY
