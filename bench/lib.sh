# Shell helpers of the benchmark scripts, sourced by them. `best` needs
# $tools (the build of bench/CMakeLists.txt), $work (a scratch folder) and
# $runs (how many runs).

# The value of NAME in a line of NAME=VALUE words: field NAME LINE.
field() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# An arithmetic expression, with DIGITS decimals (2 unless given): calc EXPR [DIGITS].
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
# The fastest of $runs runs of COMMAND with INPUT as its standard input:
# "seconds maxrss_kib cpu_seconds".  best INPUT COMMAND...
best() {
    input=$1
    shift
    : >"$work/runs"
    i=0
    while [ "$i" -lt "$runs" ]; do
        out=$("$tools/timed" "$input" "$@")
        echo "$(field seconds "$out") $(field maxrss_kib "$out") $(field cpu_seconds "$out")" >>"$work/runs"
        i=$((i + 1))
    done
    sort -n "$work/runs" | head -1
}
# One of the words of a result of best: word N RESULT (1 seconds, 2 memory, 3 processor time).
word() { echo "$2" | cut -d' ' -f"$1"; }
