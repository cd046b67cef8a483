#!/usr/bin/env bash
# Times planwriter's common actions on a 118-page plan in this build beside an earlier one, in turns
# in one run, on a virtual display with the window manager (or offscreen with DISPLAY unset).
#
# bash bench/planwriter/compare.sh BEFORE_BENCH AFTER_BENCH [rounds]
# Each BENCH is a Release planwriter_bench built from that tree (its libraries beside it, as built).
# FirstSpell is one sample a process: it runs once per round and build; the others are medians of
# their repetitions, and the table gives the median over the rounds.
set -euo pipefail
before=$1 after=$2 rounds=${3:-3}
out=$(mktemp -d /tmp/planwriter-compare.XXXX)
# Each case runs in a process of its own, so that one that fails leaves the others' figures.
for round in $(seq 1 "$rounds"); do
    for case in Save Export Open Preview ReplaceAll FirstSpell; do
        for side in before after; do
            bench=${!side}
            { "$bench" --benchmark_filter="^$case/" --benchmark_format=csv 2>/dev/null || true; } |
                grep -E "^\"$case/.*(_median|manual_time\")" | sed "s/^/$side,/" >>"$out/all.csv" || true
        done
    done
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
# Median over the rounds of each case's median (ms), before and after.
python3 - "$out/all.csv" <<'PY'
import csv, statistics, sys, collections
times = collections.defaultdict(list)
for row in csv.reader(open(sys.argv[1])):
    side, name, real = row[0], row[1].split('/')[0].replace('_median', ''), float(row[3])
    times[(name, side)].append(real)
names = sorted({n for n, _ in times}, key=lambda n: n)
print(f"{'case':<12}{'before ms':>12}{'after ms':>12}{'ratio':>8}")
for n in names:
    b = statistics.median(times[(n, 'before')]); a = statistics.median(times[(n, 'after')])
    print(f"{n:<12}{b:>12.1f}{a:>12.1f}{a / b:>8.2f}")
PY
