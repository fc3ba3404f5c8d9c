#!/bin/sh
# The logbook figures: `tarven --annotate` on a generated log of a million
# records against `grep -c -i '<eor>'` on the same file, in the same run;
# the peak memory for that log and for one ten times smaller.
#   sh bench/logbook.sh PROGRAM TOOLS_DIR [RECORDS]
# TOOLS_DIR is the build of bench/CMakeLists.txt. RUNS (default 7) sets the
# number of runs of each, taken in turns; the fastest counts. CPUS=0 runs
# every command on processor 0 alone (taskset -c).
set -eu

program=$(realpath "$1")
tools=$(realpath "$2")
records=${3:-1000000}
small=$((records / 10))
runs=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The answers book of these runs is their own, not the user's.
export XDG_DATA_HOME="$work/data"
"$tools/adif_log" "$records" >"$work/log.adi"
"$tools/adif_log" "$small" >"$work/small.adi"
bytes=$(wc -c <"$work/log.adi")
# An answers sheet of 100,000 rows, none of them a call of the log: what
# holding and asking the answers files costs, without placing anything more.
awk 'BEGIN { print "call\tanswer"; for (i = 0; i < 100000; i++) printf "G%dABC\t41\n", i }' >"$work/sheet.tsv"

. "$(dirname "$0")/lib.sh"
# grep stops at the first match when its output is /dev/null, as timed
# makes it: its count goes to a file. The three commands run in turns.
i=0
while [ "$i" -lt "$runs" ]; do
    once grep "$work/log.adi" sh -c 'exec grep -c -i "<eor>" >"$0"' "$work/count"
    once annotate "$work/log.adi" "$program" --annotate
    once annotate_answers "$work/log.adi" sh -c 'exec "$0" --annotate --answers "$1" 2>/dev/null' "$program" "$work/sheet.tsv"
    once report "$work/log.adi" "$program" --report
    once report_by_band "$work/log.adi" "$program" --report --by=band
    once report_qsl_wanted "$work/log.adi" "$program" --report --qsl-wanted
    once report_page "$work/log.adi" "$program" --report --format=html --by=band --qsl-wanted
    i=$((i + 1))
done
grep_best=$(fastest grep)
grep_s=$(word 1 "$grep_best")
echo "| Command | Time (fastest of $runs) | Processor time | Records per second | MB/s | Peak memory | Ratio to grep |"
echo "|---|---|---|---|---|---|---|"
row "grep -c -i '<eor>'" "$grep_best" "$records" "$bytes" "$grep_s"
row "tarven --annotate" "$(fastest annotate)" "$records" "$bytes" "$grep_s"
row "tarven --annotate --answers (100,000 rows)" "$(fastest annotate_answers)" "$records" "$bytes" "$grep_s"
row "tarven --report" "$(fastest report)" "$records" "$bytes" "$grep_s"
row "tarven --report --by=band" "$(fastest report_by_band)" "$records" "$bytes" "$grep_s"
row "tarven --report --qsl-wanted" "$(fastest report_qsl_wanted)" "$records" "$bytes" "$grep_s"
row "tarven --report -f html --by=band --qsl-wanted" "$(fastest report_page)" "$records" "$bytes" "$grep_s"
small_best=$(best "$work/small.adi" "$program" --annotate)
echo
[ "$(cat "$work/count")" -eq "$records" ] || { echo "grep counted $(cat "$work/count") records" >&2; exit 1; }
echo "Input: $records records, $bytes bytes, made by adif_log; grep is $(grep --version | head -1)."
echo "Peak memory of tarven --annotate on $small records ($(wc -c <"$work/small.adi") bytes): $(word 2 "$small_best") KiB."
