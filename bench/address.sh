#!/bin/sh
# Reading an answers sheet of postal codes and names against one of answers
# in the questions' form: `tarven --annotate --answers SHEET` on a log of
# 100,000 contacts, each call one row of both sheets, taken in turns.
#   sh bench/address.sh PROGRAM [ROWS]
# RUNS (default 7) sets the turns; the fastest and the median of each count.
set -eu

program=$(realpath "$1")
rows=${2:-100000}
runs=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Calls of seven countries that ask, a suffix of three letters each; the
# same answer in the question's form, and as an address gives it: a whole
# postal code or a name, in turn.
awk -v rows="$rows" -v dir="$work" 'BEGIN {
    n = split("I1 G4 SP5 OK1 SM7 EI5 F5", pre, " ")
    split("TO 50 R A M 4 75", form, " ")
    split("10121|OX1 2JD|00-950|110 00|211 20|T12 X5Y8|F-75001", code, "|")
    split("Torino|Oxon|Masovian|Praha|Skane|Co. Cork|75001", name, "|")
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    print "call\tanswer" > (dir "/form.tsv")
    print "call\tanswer" > (dir "/written.tsv")
    for (i = 0; i < rows; i++) {
        p = i % n + 1; k = int(i / n)
        call = pre[p] substr(letters, k % 26 + 1, 1) substr(letters, int(k / 26) % 26 + 1, 1) substr(letters, int(k / 676) % 26 + 1, 1)
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <EOR>\n", length(call), call > (dir "/log.adi")
        printf "%s\t%s\n", call, form[p] > (dir "/form.tsv")
        printf "%s\t%s\n", call, (k % 2 ? code[p] : name[p]) > (dir "/written.tsv")
    }
}'

now() { date +%s%N; }
i=0
: >"$work/form.times"
: >"$work/written.times"
while [ "$i" -lt "$runs" ]; do
    for sheet in form written; do
        start=$(now)
        "$program" --annotate --answers "$work/$sheet.tsv" "$work/log.adi" >/dev/null 2>&1
        echo $(( $(now) - start )) >>"$work/$sheet.times"
    done
    i=$((i + 1))
done
placed() { "$program" --annotate --answers "$work/$1.tsv" "$work/log.adi" 2>/dev/null | grep -c APP_TARVEN_ER: || true; }
for sheet in form written; do
    sort -n "$work/$sheet.times" | awk -v s="$sheet" -v placed="$(placed "$sheet")" '
        { t[NR] = $1 } END { printf "%s: fastest %.4f s, median %.4f s, %d placed\n", s, t[1] / 1e9, t[int((NR + 1) / 2)] / 1e9, placed }'
done
