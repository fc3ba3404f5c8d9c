#!/bin/sh
# The batch figures: `tarven --batch` on a generated million-line input
# against `awk '{print $1}'` on the same input, in the same run; then the
# time from a line written to its result read back, on a pipe, one line at
# a time (LATENCY_LINES, default 300).
#   sh bench/batch.sh PROGRAM TOOLS_DIR [LINES]
# TOOLS_DIR is the build of bench/CMakeLists.txt. RUNS (default 7) sets the
# number of runs of each, taken in turns; the fastest counts, and the median
# and the slowest show the spread. The commands run on all the processors
# the script may use, then all again pinned to one (ONE_CPU, default the
# last of them).
set -eu

program=$(realpath "$1")
tools=$(realpath "$2")
lines=${3:-1000000}
runs=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The answers book of these runs is their own, not the user's.
export XDG_DATA_HOME="$work/data"
"$tools/batch_calls" "$lines" >"$work/calls.txt"
bytes=$(wc -c <"$work/calls.txt")

. "$(dirname "$0")/lib.sh"

# The slowest and the median of the runs of NAME: spread NAME.
spread() {
    sort -n "$work/$1.runs" | awk '{ s[NR] = $1 } END { printf "%s s, %s s", s[int((NR + 1) / 2)], s[NR] }'
}

# All the commands of a table in turns, then the table: table LABEL, with
# the commands pinned as CPUS says.
table() {
    rm -f "$work"/*.runs
    i=0
    while [ "$i" -lt "$runs" ]; do
        once awk "$work/calls.txt" awk '{print $1}'
        for format in text tsv json; do once "$format" "$work/calls.txt" "$program" --batch --format="$format"; done
        i=$((i + 1))
    done
    awk_best=$(fastest awk)
    awk_s=$(word 1 "$awk_best")
    echo "$1:"
    echo
    echo "| Command | Time (fastest of $runs) | Processor time | Lines per second | MB/s | Peak memory | Ratio to awk | Median, slowest |"
    echo "|---|---|---|---|---|---|---|---|"
    echo "$(row "awk '{print \$1}'" "$awk_best" "$lines" "$bytes" "$awk_s") $(spread awk) |"
    for format in text tsv json; do
        echo "$(row "tarven --batch --format=$format" "$(fastest "$format")" "$lines" "$bytes" "$awk_s") $(spread "$format") |"
    done
    echo
}

all=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
count=$(nproc)
table "All $count processors${CPUS:+ (CPUS=$CPUS)}"
one=${ONE_CPU:-$(echo "$all" | tr ',' '\n' | tail -1 | sed 's/.*-//')}
CPUS=$one table "One processor (taskset -c $one)"
echo "Input: $lines lines, $bytes bytes, made by batch_calls; awk is $(readlink -f "$(command -v awk)")."
echo
latency_lines=${LATENCY_LINES:-300}
echo "| Command, one line at a time on a pipe | Lines | Median | Worst |"
echo "|---|---|---|---|"
for format in text tsv json; do
    out=$("$tools/timed" --latency "$latency_lines" "$work/calls.txt" "$program" --batch --format="$format")
    echo "| tarven --batch --format=$format | $(field lines "$out") | $(field median_ms "$out") ms | $(field worst_ms "$out") ms |"
done
