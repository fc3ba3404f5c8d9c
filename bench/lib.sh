# Shell helpers of the benchmark scripts, sourced by them. They need $tools
# (the build of bench/CMakeLists.txt), $work (a scratch folder) and $runs
# (how many runs).

# The value of NAME in a line of NAME=VALUE words: field NAME LINE.
field() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# An arithmetic expression, with DIGITS decimals (2 unless given): calc EXPR [DIGITS].
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
# One run of COMMAND with INPUT as its standard input, added to the runs of
# NAME as "seconds maxrss_kib cpu_seconds"; on the processors CPUS (as
# taskset takes them) when that is set.  once NAME INPUT COMMAND...
once() {
    name=$1
    input=$2
    shift 2
    if [ -n "${CPUS:-}" ]; then set -- taskset -c "$CPUS" "$@"; fi
    out=$("$tools/timed" "$input" "$@")
    echo "$(field seconds "$out") $(field maxrss_kib "$out") $(field cpu_seconds "$out")" >>"$work/$name.runs"
}
# The fastest of the runs of NAME.  fastest NAME
fastest() { sort -n "$work/$1.runs" | head -1; }
# The fastest of $runs runs of COMMAND with INPUT as its standard input.
# Commands compared with each other are better run in turns with once, so
# that a machine busier for a while slows them alike.  best INPUT COMMAND...
best() {
    : >"$work/best.runs"
    i=0
    while [ "$i" -lt "$runs" ]; do
        once best "$@"
        i=$((i + 1))
    done
    fastest best
}
# One of the words of a result of best or fastest: word N RESULT (1 seconds,
# 2 memory, 3 processor time).
word() { echo "$2" | cut -d' ' -f"$1"; }
# A row of a figures table, for a command that handled ITEMS lines or
# records of BYTES bytes, against a reference that took REFERENCE seconds:
# row LABEL RESULT ITEMS BYTES REFERENCE (RESULT as best or fastest give it).
row() {
    s=$(word 1 "$2")
    echo "| $1 | $s s | $(word 3 "$2") s | $(calc "$3 / $s" 0) | $(calc "$4 / $s / 1000000" 1) | $(word 2 "$2") KiB | $(calc "$s / $5") x |"
}
