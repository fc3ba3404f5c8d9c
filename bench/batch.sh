#!/bin/sh
# The batch figures: `tarven --batch` on a generated million-line input
# against `awk '{print $1}'` on the same input, in the same run; then the
# time from a line written to its result read back, on a pipe, one line at
# a time (LATENCY_LINES, default 300).
#   sh bench/batch.sh PROGRAM TOOLS_DIR [LINES]
# TOOLS_DIR is the build of bench/CMakeLists.txt. RUNS (default 7) sets the
# number of runs of each, taken in turns; the fastest counts.
set -eu

program=$(realpath "$1")
tools=$(realpath "$2")
lines=${3:-1000000}
runs=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$tools/batch_calls" "$lines" >"$work/calls.txt"
bytes=$(wc -c <"$work/calls.txt")

. "$(dirname "$0")/lib.sh"

# The commands run in turns.
i=0
while [ "$i" -lt "$runs" ]; do
    once awk "$work/calls.txt" awk '{print $1}'
    for format in text tsv json; do once "$format" "$work/calls.txt" "$program" --batch --format="$format"; done
    i=$((i + 1))
done
awk_best=$(fastest awk)
awk_s=$(word 1 "$awk_best")
echo "| Command | Time (fastest of $runs) | Processor time | Lines per second | MB/s | Peak memory | Ratio to awk |"
echo "|---|---|---|---|---|---|---|"
row "awk '{print \$1}'" "$awk_best" "$lines" "$bytes" "$awk_s"
for format in text tsv json; do
    row "tarven --batch --format=$format" "$(fastest "$format")" "$lines" "$bytes" "$awk_s"
done
echo
echo "Input: $lines lines, $bytes bytes, made by batch_calls; awk is $(readlink -f "$(command -v awk)")."
echo
latency_lines=${LATENCY_LINES:-300}
echo "| Command, one line at a time on a pipe | Lines | Median | Worst |"
echo "|---|---|---|---|"
for format in text tsv json; do
    out=$("$tools/timed" --latency "$latency_lines" "$work/calls.txt" "$program" --batch --format="$format")
    echo "| tarven --batch --format=$format | $(field lines "$out") | $(field median_ms "$out") ms | $(field worst_ms "$out") ms |"
done
