#!/usr/bin/env bash
# The instructions a keystroke costs, the control's beside QTextEdit's: the typing benchmark's
# keystroke case under callgrind, collecting only inside the timed keys.
# Usage: bench/typing/instructions.sh BUILD PARAGRAPHS [OUT]   (PARAGRAPHS: 230, 1467 or 6570)
# Run it on the display the benchmark is measured on (DISPLAY, QT_QPA_PLATFORM=xcb), or offscreen.
set -euo pipefail
build=${1:?build folder}
paragraphs=${2:?paragraph count}
out=${3:-$(mktemp -d)}
mkdir -p "$out"
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ControlKey*' --toggle-collect='*TextEditKey*' \
    --callgrind-out-file="$out/callgrind.out" \
    "$build/bin/typing_bench" --benchmark_filter="^Keystroke/$paragraphs/" >"$out/bench.txt" 2>"$out/valgrind.txt"
# Each editor takes 16 keys a round: the warm-up round and the benchmark's 25.
keys=$((16 * 26))
callgrind_annotate --inclusive=yes "$out/callgrind.out" 2>/dev/null |
    awk -v keys="$keys" '/ControlKey|TextEditKey/ && $1 ~ /^[0-9,]+$/ {
        ir = $1; gsub(",", "", ir);
        name = ($0 ~ /ControlKey/) ? "control" : "QTextEdit";
        if (!(name in seen)) { seen[name] = 1; printf "%s: %.0f instructions a key\n", name, ir / keys }
    }'
echo "profile: callgrind_annotate --inclusive=yes $out/callgrind.out"
