#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build/fuzz, and runs them. FUZZ_SANITIZE=0 builds them with libFuzzer alone in build/fuzz-plain:
# about five times as many inputs a second, finding crashes, hangs and runaway memory but not the
# memory errors and undefined behaviour that do not crash; run both.
#
#   scripts/fuzz.sh [target|all] [seconds] [findings-folder]
#
# Each target runs for the given time (default 600) from its seed corpus; the inputs that reach new
# code are kept in findings-folder/<target>/corpus and any crash, leak, hang or out-of-memory in
# findings-folder/<target>/ (default: fuzz-findings). "list" names the targets. Targets run one after
# another at the lowest priority; FUZZ_JOBS=2 runs two at a time. An input that runs longer than
# FUZZ_TIMEOUT seconds (default 10, wall time) is kept as a hang: on a busy machine, where the lowest
# priority gets little of the processor, give it more. Each log ends with the processor time used,
# to set the executions against. FUZZ_BUILD=0 runs what is built without building it first (while
# the sources are being changed, or another run is building).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-600}
findings=$(realpath -m "${3:-fuzz-findings}")
sanitize=${FUZZ_SANITIZE:-1}
if [ "$sanitize" = 0 ]; then build=$root/build/fuzz-plain; sanitize=OFF; else build=$root/build/fuzz; sanitize=ON; fi
jobs=${FUZZ_JOBS:-1}
timeout=${FUZZ_TIMEOUT:-10}

# target, then its seed corpus relative to the repository
targets=(
    rtf_load_fuzz:render/tests/fuzz/rtf_corpus
    rtf_roundtrip_fuzz:render/tests/fuzz/rtf_corpus
    text_load_fuzz:render/tests/fuzz/text_corpus
    rtf_picture_fuzz:picture/tests/fuzz/rtf_picture_corpus
    picture_gif_fuzz:picture/tests/fuzz/gif_corpus
    picture_jpg_fuzz:picture/tests/fuzz/jpg_corpus
    picture_bmp_fuzz:picture/tests/fuzz/bmp_corpus
    picture_ico_fuzz:picture/tests/fuzz/ico_corpus
    picture_wmf_fuzz:picture/tests/fuzz/wmf_corpus
    ini_fuzz:platform/win/tests/fuzz/ini_corpus
    writer_catalogue_fuzz:writer/tests/fuzz/catalogue_corpus
    writer_navigator_fuzz:writer/tests/fuzz/navigator_corpus
    workbook_vts_fuzz:platform/workbook/tests/fuzz/vts_corpus
    workbook_txt_fuzz:platform/workbook/tests/fuzz/txt_corpus
    workbook_xls_fuzz:platform/workbook/tests/fuzz/xls_corpus
    workbook_formula_fuzz:platform/workbook/tests/data/formula_corpus
)

if [ "$target" = list ]; then
    for entry in "${targets[@]}"; do echo "${entry%%:*}"; done
    exit 0
fi
chosen=()
for entry in "${targets[@]}"; do
    if [ "$target" = all ] || [ "$target" = "${entry%%:*}" ]; then chosen+=("$entry"); fi
done
if [ ${#chosen[@]} -eq 0 ]; then
    echo "fuzz.sh: no target $target (scripts/fuzz.sh list names them)" >&2
    exit 2
fi
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for libFuzzer" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELVOR_SANITIZE=$sanitize -DKELVOR_FUZZ=ON -DKELVOR_BENCH=OFF
fi
names=()
for entry in "${chosen[@]}"; do names+=("${entry%%:*}"); done
if [ "${FUZZ_BUILD:-1}" != 0 ]; then
    cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-3}" --target "${names[@]}" Ryx32pic
fi

# A smaller quarantine than the default 256 MB still holds the recent frees a use-after-free touches,
# and keeps the allocator's memory warm: the readers run about a third faster.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
    local name=${1%%:*} seeds=$root/${1#*:}
    local out=$findings/$name
    mkdir -p "$out/corpus"
    echo "fuzz.sh: $name for ${seconds}s, findings in $out"
    local TIMEFORMAT="cpu: %U s user, %S s system, %R s elapsed"
    { time (cd "$out" && nice -n 19 "$build/bin/$name" "$out/corpus" "$seeds" -max_total_time="$seconds" \
        -timeout="$timeout" -rss_limit_mb=2048 -artifact_prefix="$out/" -print_final_stats=1 >"$out/log" 2>&1) ||
        echo "fuzz.sh: $name found something: see $out/log"; } 2>"$out/cpu"
    cat "$out/cpu" >>"$out/log"
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)|cov: [0-9]+|^cpu:" "$out/log" | tail -4 || true
}
running=0
for entry in "${chosen[@]}"; do
    run "$entry" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
