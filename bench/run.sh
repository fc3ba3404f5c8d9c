#!/bin/sh
# Measures the six figures and prints them as a markdown table; with
# --update, also writes the table into bench/README.md.
#   sh bench/run.sh PROGRAM TOOLS_DIR [--update]
# PROGRAM is the tarven binary, TOOLS_DIR the build of bench/CMakeLists.txt.
# STARTUP_RUNS (default 200) sets the number of timed starts of each program.
set -eu

program=$(realpath "$1")
tools=$(realpath "$2")
update=${3:-}
bench=$(cd "$(dirname "$0")" && pwd)
runs=${STARTUP_RUNS:-200}
extra_keys=40  # the characters and backspaces keys_extra.txt adds

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# Sound goes nowhere, or into a file of raw samples for the tune.
mkdir -p "$work/quiet" "$work/file"
echo 'pcm.!default { type null }' >"$work/quiet/.asoundrc"
printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' \
    "$work/tune.raw" >"$work/file/.asoundrc"

# The same clean environment for every run.
run_in() {
    home=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$home" TERM=xterm-256color LANG=C.UTF-8 "$@"
}
. "$(dirname "$0")/lib.sh"
yes_no() { if awk "BEGIN { exit !($1) }"; then echo yes; else echo "**no**"; fi; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
driver=$tools/pty_driver
minimal=$tools/minimal_curses

echo "1/5 start-up ($runs runs each)" >&2
out=$(run_in "$work/quiet" "$driver" startup "$runs" 'Choose an option:\x20' "$program" -- "$minimal")
start_t=$(field a_median_ms "$out")
start_m=$(field b_median_ms "$out")
start_ratio=$(calc "$start_t / $start_m")

echo "2/5 output" >&2
out=$(run_in "$work/quiet" "$driver" session "$bench/session.txt" -- "$program")
bytes=$(field bytes "$out")
[ "$(field status "$out")" = 0 ] || { echo "the session did not end by the farewell" >&2; exit 1; }
rep=$("$tools/replay" "$bench/session.txt")
naive=$(field naive_bytes "$rep")
visible=$(field visible_chars "$rep")
presents=$(field presents "$rep")

echo "3/5 cost of a key (callgrind)" >&2
for s in base extra; do
    run_in "$work/quiet" "$driver" session --quiet-ms 400 --deadline-s 150 "$bench/keys_$s.txt" -- \
        valgrind --tool=callgrind --callgrind-out-file="$work/cg.$s" "$program" >/dev/null
done
ir_base=$(sed -n 's/^totals: //p' "$work/cg.base")
ir_extra=$(sed -n 's/^totals: //p' "$work/cg.extra")
per_key=$(calc "($ir_extra - $ir_base) / $extra_keys" 0)

echo "4/5 memory" >&2
: >"$work/rss.t"
: >"$work/rss.m"
for i in 1 2 3 4 5; do
    out=$(run_in "$work/quiet" "$driver" session "$bench/session.txt" -- "$program")
    field maxrss_kib "$out" >>"$work/rss.t"
    out=$(run_in "$work/quiet" "$driver" session "$bench/minimal.txt" -- "$minimal")
    field maxrss_kib "$out" >>"$work/rss.m"
done
rss_t=$(median <"$work/rss.t")
rss_m=$(median <"$work/rss.m")
rss_more=$(calc "($rss_t - $rss_m) / 1024")

echo "5/5 the tune" >&2
run_in "$work/file" "$driver" session "$bench/session.txt" -- "$program" >/dev/null
tune=$("$tools/tune_check" "$work/tune.raw" 2>"$work/tune.err" || true)
tune_err=$(field max_error_frames "$tune")
tune_frames=$(field frames "$tune")

# ---- Memory with the tune ----------------------------------------------
# The whole session with the tune played into ALSA's file device, against
# the sum of the minimal ncurses program and a minimal ALSA program playing
# the same tune into the same device; the least of five runs each. Every
# run must have played the whole tune, or the figure says so.
echo "6 memory with the tune (least of 5 runs each)" >&2
: >"$work/tune_rss.t"
: >"$work/tune_rss.c"
: >"$work/tune_rss.a"
tune_runs_whole=yes
heard() { "$tools/tune_check" "$work/tune.raw" 2>/dev/null | tr ' ' '\n' | sed -n 's/^frames=//p'; }
for i in 1 2 3 4 5; do
    rm -f "$work/tune.raw"
    out=$(run_in "$work/file" "$driver" session "$bench/session.txt" -- "$program")
    field maxrss_kib "$out" >>"$work/tune_rss.t"
    [ "$(heard)" = 342000 ] || tune_runs_whole=no
    rm -f "$work/tune.raw"
    out=$(run_in "$work/file" "$driver" session /dev/null -- "$tools/minimal_alsa")
    field maxrss_kib "$out" >>"$work/tune_rss.a"
    [ "$(heard)" = 342000 ] && [ "$(field status "$out")" = 0 ] || tune_runs_whole=no
    out=$(run_in "$work/file" "$driver" session "$bench/minimal.txt" -- "$minimal")
    field maxrss_kib "$out" >>"$work/tune_rss.c"
done
least() { sort -n | head -1; }
tune_rss_t=$(least <"$work/tune_rss.t")
tune_rss_c=$(least <"$work/tune_rss.c")
tune_rss_a=$(least <"$work/tune_rss.a")
tune_rss_sum=$((tune_rss_c + tune_rss_a))
tune_rss_more=$((tune_rss_t - tune_rss_sum))
tune_ok=1
[ "$tune_runs_whole" = yes ] || { tune_ok=0; echo "a run did not play the whole tune: figure 6 is not valid" >&2; }

commit=$(git -C "$bench" rev-parse --short HEAD 2>/dev/null || echo unknown)
dirty=$(git -C "$bench/.." status --porcelain -- src 2>/dev/null | head -1)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
libs="ncurses $(pkg-config --modversion ncursesw 2>/dev/null || echo '?'), alsa-lib $(pkg-config --modversion alsa 2>/dev/null || echo '?')"

table="Measured $(date -u '+%Y-%m-%d %H:%M UTC') at commit $commit${dirty:+ (with uncommitted changes in src/)}
on $cpu, $(nproc) CPUs, Linux $(uname -r), $libs, TERM=xterm-256color.

| # | Figure | Program | Reference | Ratio | Target | Met |
|---|---|---|---|---|---|---|
| 1 | Start-up to the menu fully drawn (median of $runs) | $start_t ms | $start_m ms (minimal ncurses program) | $start_ratio x | at most 1.15 x | $(yes_no "$start_ratio <= 1.15") |
| 2a | Bytes written over the fixed session | $bytes B | $naive B (repainting every cell at each of $presents presents) | $(calc "$bytes / $naive" 3) x | - | - |
| 2b | Bytes written over the fixed session | $bytes B | $visible visible characters appearing | $(calc "$bytes / $visible") x | - | - |
| 3 | Instructions a key (a character or a Backspace) | $per_key Ir | 25,000 Ir | $(calc "$per_key / 25000") x | under 25,000 | $(yes_no "$per_key < 25000") |
| 4 | Peak resident memory of the session | $rss_t KiB | $rss_m KiB (minimal ncurses program) | +$rss_more MiB | at most +1 MiB | $(yes_no "$rss_more <= 1") |
| 5 | Largest error of a tone or rest | $tune_err frames | 0 frames ($tune_frames of 342000 frames received) | - | zero | $(yes_no "$tune_err == 0 && $tune_frames == 342000") |
| 6 | Peak resident memory of the session with the tune (least of 5) | $tune_rss_t KiB | $tune_rss_sum KiB ($tune_rss_c minimal ncurses + $tune_rss_a minimal ALSA playing the tune) | $tune_rss_more KiB | at most +256 KiB | $(yes_no "$tune_rss_more <= 256 && $tune_ok") |"

echo "$table"
if [ -s "$work/tune.err" ]; then
    echo
    echo "Tune runs that differ:"
    sed 's/^/    /' "$work/tune.err"
fi

if [ "$update" = --update ]; then
    readme=$bench/README.md
    {
        sed '/<!-- results -->/q' "$readme"
        echo "$table"
        sed -n '/<!-- \/results -->/,$p' "$readme"
    } >"$work/readme"
    cat "$work/readme" >"$readme"
    echo "bench/README.md updated" >&2
fi
