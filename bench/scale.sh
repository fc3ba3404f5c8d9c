#!/bin/sh
# The sheet, the report and the annotated log of logs where every call is
# distinct and waits for an answer (bench/scale_log.sh), at 10k, 100k and
# 1M calls: the median wall time and peak memory of each command, with the
# answers book and without (--no-book), the commands run in turns so that
# a busier machine slows them alike. Prints the table's rows.
# Usage: sh bench/scale.sh [build/tarven] [RUNS]
set -eu
tarven=$(realpath "${1:-build/tarven}")
runs=${2:-5}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -o "$work/timed" "$here/timed.cpp"
export HOME="$work"  # an answers book of its own, empty
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for n in 10000 100000 1000000; do
    sh "$here/scale_log.sh" "$n" > "$work/log.adi"
    waiting=$("$tarven" --needed --no-book "$work/log.adi" | tail -n +2 | wc -l)
    i=0
    while [ "$i" -lt "$runs" ]; do
        for book in "" "--no-book"; do
            for command in --annotate --needed --report; do
                out=$("$work/timed" /dev/null "$tarven" $command $book "$work/log.adi")
                name=$(echo "${command#--}${book}" | tr -d -- '-')
                echo "$out" | tr ' ' '\n' | sed -n 's/^seconds=//p' >> "$work/$name.s"
                echo "$out" | tr ' ' '\n' | sed -n 's/^maxrss_kib=//p' >> "$work/$name.kib"
            done
        done
        i=$((i + 1))
    done
    for book in "" "nobook"; do
        a_s=$(median < "$work/annotate$book.s"); a_k=$(median < "$work/annotate$book.kib")
        if [ -n "$book" ]; then with="--no-book"; else with="book"; fi
        row="| $n ($waiting waiting) | $with | ${a_s} s, ${a_k} KiB"
        for command in needed report; do
            s=$(median < "$work/$command$book.s"); k=$(median < "$work/$command$book.kib")
            row="$row | $s s ($(awk -v a="$s" -v b="$a_s" 'BEGIN { printf "%.2f", a / b }') x), $k KiB ($(awk -v k="$k" -v a="$a_k" -v w="$waiting" 'BEGIN { printf "%+.0f", (k - a) * 1024 / w }') B a call)"
        done
        echo "$row |"
    done
    rm -f "$work"/*.s "$work"/*.kib
done
