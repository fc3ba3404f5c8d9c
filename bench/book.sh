#!/bin/sh
# The answers book's figures: what it places, and what it costs.
#   sh bench/book.sh PROGRAM TOOLS_DIR [RECORDS]
# 1. Placing: a generated log of RECORDS contacts without the operator's
#    answers (APP_TARVEN_ANSWER taken out; DARC_DOK, STATE and IOTA kept)
#    cut in two logs of the same stations. The EU contacts of the first
#    placed with no typing; after its --needed sheet is filled (from the
#    answers taken out: what the operator knows) and given back with
#    --annotate --answers; and those of the second log placed through the
#    book alone.
# 2. Cost: --needed and --report on the generated log as it is, with a
#    book of 100,000 stations against an empty one (and --no-book), RUNS
#    (default 5) runs each in turns, the fastest counting.
set -eu

program=$(realpath "$1")
tools=$(realpath "$2")
records=${3:-200000}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
. "$(dirname "$0")/lib.sh"

"$tools/adif_log" "$records" >"$work/log.adi"
half=$((records / 2 + 2))
sed 's/<APP_TARVEN_ANSWER:[0-9]*>[0-9]* //' "$work/log.adi" >"$work/bare.adi"
head -n "$half" "$work/bare.adi" >"$work/first.adi"
{ head -n 2 "$work/bare.adi"; tail -n +"$((half + 1))" "$work/bare.adi"; } >"$work/second.adi"

# The EU contacts and those placed, from --report's JSON: "EU placed".
eu_placed() {
    "$program" --report -f json "$@" 2>/dev/null | python3 -c '
import json, sys
r = json.load(sys.stdin)
waiting = sum(g["count"] for g in r["not_placed"] if g["status"] in ("needs_answer", "refused", "bad_date"))
before = r["records"].get("before_validity", 0)
print(r["records"]["counted"] + waiting + before, r["records"]["counted"])'
}
book="$work/book"
mkdir -p "$book"
export XDG_DATA_HOME="$book"
set -- $(eu_placed --no-book "$work/first.adi"); eu1=$1; bare1=$2
set -- $(eu_placed "$work/first.adi"); other1=$2
set -- $(eu_placed --no-book "$work/second.adi"); eu2=$1; bare2=$2
set -- $(eu_placed "$work/second.adi"); other2=$2
# The operator fills the sheet: each call's answer as the original log has it.
"$program" --needed --no-book -o "$work/sheet.tsv" "$work/first.adi"
awk -F'\t' 'NR == FNR { if (match($0, /<CALL:[0-9]+>[^ ]+/)) { c = substr($0, RSTART, RLENGTH); sub(/<CALL:[0-9]+>/, "", c);
                if (match($0, /<APP_TARVEN_ANSWER:[0-9]+>[0-9]+/)) { a = substr($0, RSTART, RLENGTH); sub(/<[^>]*>/, "", a);
                    if (!(toupper(c) in known)) known[toupper(c)] = a } } next }
            FNR == 1 { print; next }
            { if ($2 == "" && ($1 in known)) { $2 = known[$1]; $10 = "typed"; typed++ } print }
            END { print typed > "/dev/stderr" }' OFS='\t' "$work/log.adi" "$work/sheet.tsv" >"$work/filled.tsv" 2>"$work/typed"
rows=$(($(wc -l <"$work/sheet.tsv") - 1))
typed=$(cat "$work/typed")
"$program" --annotate --answers "$work/filled.tsv" -o "$work/first.annotated.adi" "$work/first.adi" 2>/dev/null
set -- $(eu_placed --answers "$work/filled.tsv" "$work/first.adi"); sheet1=$2
set -- $(eu_placed "$work/second.adi"); book2=$2
stations=$("$program" --book | tail -n +2 | wc -l)
pct() { calc "100 * $1 / $2" 0; }

echo "Placing ($records generated contacts without APP_TARVEN_ANSWER, cut in two logs of $eu1 and $eu2 EU contacts):"
echo
echo "| EU contacts placed | First log | Second log |"
echo "|---|---|---|"
echo "| with no typing, as before (--no-book) | $bare1 ($(pct "$bare1" "$eu1")%) | $bare2 ($(pct "$bare2" "$eu2")%) |"
echo "| with no typing, another contact's field too | $other1 ($(pct "$other1" "$eu1")%) | $other2 ($(pct "$other2" "$eu2")%) |"
echo "| after the first log's sheet ($typed of $rows rows typed) | $sheet1 ($(pct "$sheet1" "$eu1")%) | - |"
echo "| through the book alone ($stations stations) | - | $book2 ($(pct "$book2" "$eu2")%) |"
echo

# A book of 100,000 stations (G calls the generated logs hardly hold), made
# by annotating a log whose every record carries its answer.
big="$work/big"
mkdir -p "$big"
awk 'BEGIN { print "<EOH>"; n = 0
             for (d = 0; d < 10 && n < 100000; d++) for (a = 0; a < 26 && n < 100000; a++)
             for (b = 0; b < 26 && n < 100000; b++) for (c = 0; c < 26 && n < 100000; c++) {
                 call = sprintf("G%d%c%c%c", d, 65 + a, 65 + b, 65 + c); n++
                 printf "<CALL:%d>%s <QSO_DATE:8>20240101 <APP_TARVEN_ANSWER:2>41 <EOR>\n", length(call), call } }' \
    >"$work/stations.adi"
XDG_DATA_HOME="$big" "$program" --annotate -o /dev/null "$work/stations.adi"
big_stations=$(XDG_DATA_HOME="$big" "$program" --book | tail -n +2 | wc -l)
cp -r "$big" "$work/big.orig"

i=0
while [ "$i" -lt "$runs" ]; do
    for what in needed report; do
        once "${what}_empty" /dev/null sh -c 'd=$(mktemp -d); XDG_DATA_HOME=$d "$0" "$@"; s=$?; rm -rf "$d"; exit $s' "$program" --"$what" "$work/log.adi"
        once "${what}_book" /dev/null sh -c 'd=$(mktemp -d); cp -r "$0/." "$d"; XDG_DATA_HOME=$d "$1" "$2" "$3"; s=$?; rm -rf "$d"; exit $s' "$work/big.orig" "$program" --"$what" "$work/log.adi"
        once "${what}_nobook" /dev/null sh -c 'd=$(mktemp -d); cp -r "$0/." "$d"; XDG_DATA_HOME=$d "$1" --no-book "$2" "$3"; s=$?; rm -rf "$d"; exit $s' "$work/big.orig" "$program" --"$what" "$work/log.adi"
    done
    i=$((i + 1))
done
# The copying of the book, timed alone, is taken off.
: >"$work/copy.runs"
i=0
while [ "$i" -lt "$runs" ]; do
    once copy /dev/null sh -c 'd=$(mktemp -d); cp -r "$0/." "$d"; rm -rf "$d"' "$work/big.orig"
    once nothing /dev/null sh -c 'd=$(mktemp -d); rm -rf "$d"'
    i=$((i + 1))
done
copy=$(calc "$(word 1 "$(fastest copy)") - $(word 1 "$(fastest nothing)")" 4)
echo "Cost ($records records, $(wc -c <"$work/log.adi") bytes, read from a file; book of $big_stations stations, $(du -k "$work/big.orig/tarven/book.db" | cut -f1) KiB; fastest of $runs, the copying of the book ($copy s) taken off):"
echo
echo "| Command | Empty book | Book of 100,000 | Ratio | --no-book |"
echo "|---|---|---|---|---|"
for what in needed report; do
    e=$(word 1 "$(fastest "${what}_empty")")
    b=$(calc "$(word 1 "$(fastest "${what}_book")") - $copy" 4)
    n=$(calc "$(word 1 "$(fastest "${what}_nobook")") - $copy" 4)
    echo "| tarven --$what | $e s | $b s | $(calc "$b / $e") x | $n s |"
done
