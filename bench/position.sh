#!/bin/sh
# What a station's position costs: `tarven --annotate` on a log of
# contacts whose every record carries GRIDSQUARE, LAT and LON (placed.adi),
# against the same log without them (plain.adi) and with them under names
# the program does not read (hidden.adi: the same bytes), and with the
# locator alone (located.adi), taken in turns;
# and a log placed by each record's STATE (state.adi) against its copy with
# the field under a name the program does not read (unread.adi).
#   sh bench/position.sh PROGRAM [ROWS]
# RUNS (default 7) sets the turns; the fastest and the median of each count.
# KEEP=DIR writes the logs into DIR and leaves them there (for a profiler).
set -eu

program=$(realpath "$1")
rows=${2:-100000}
runs=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
logs=$work
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP"; logs=$(realpath "$KEEP"); fi
# A book of its own, empty: the user's book would add its lookups to every log.
export XDG_DATA_HOME="$work/data"

# Calls of ten countries whose question a position may answer, a suffix of
# three letters each, at a point drawn over a box of the country's land.
awk -v rows="$rows" -v dir="$logs" 'BEGIN {
    srand(20270104)
    n = split("I1 F5 EA4 CT1 ON4 PA3 OZ1 SM7 SP5 EI5", pre, " ")
    split("44.4 43.5 38.5 37.2 50.0 51.5 55.0 55.4 50.0 51.6", lat0, " ")
    split("45.9 49.5 41.5 41.8 51.3 53.3 57.5 57.5 54.5 54.9", lat1, " ")
    split("7.0 -1.0 -6.0 -8.6 3.0 4.5 8.3 12.9 15.0 -10.0", lon0, " ")
    split("8.5 6.0 -2.0 -7.0 5.8 6.8 12.5 16.5 23.5 -6.2", lon1, " ")
    # A few STATE codes of each country that answer its question.
    split("TO MI RM NA FI|75 13 69 33 59|M B V SE MA|FR MD AC FR FR|BR AN LG HT WV|NH ZH UT GR ZE|015 020 040 101 147|F G H K L|D P B M R|D C G KY LS", st, "|")
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for (i = 0; i < rows; i++) {
        p = i % n + 1; k = int(i / n)
        call = pre[p] substr(letters, k % 26 + 1, 1) substr(letters, int(k / 26) % 26 + 1, 1) substr(letters, int(k / 676) % 26 + 1, 1)
        lat = lat0[p] + rand() * (lat1[p] - lat0[p]); lon = lon0[p] + rand() * (lon1[p] - lon0[p])
        x = lon + 180; y = lat + 90
        grid = sprintf("%c%c%d%d%c%c", 65 + int(x / 20), 65 + int(y / 10), int((x % 20) / 2), int(y % 10),
                       65 + int((x % 2) * 12), 65 + int((y % 1) * 24))
        alat = sprintf("%s%03d %06.3f", lat < 0 ? "S" : "N", int(lat < 0 ? -lat : lat), ((lat < 0 ? -lat : lat) % 1) * 60)
        alon = sprintf("%s%03d %06.3f", lon < 0 ? "W" : "E", int(lon < 0 ? -lon : lon), ((lon < 0 ? -lon : lon) % 1) * 60)
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <EOR>\n", length(call), call > (dir "/plain.adi")
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <GRIDSQUARE:6>%s <LAT:11>%s <LON:11>%s <EOR>\n",
               length(call), call, grid, alat, alon > (dir "/placed.adi")
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <GRIDSQUARE:6>%s <EOR>\n",
               length(call), call, grid > (dir "/located.adi")
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <XGRIDSQUAR:6>%s <LAX:11>%s <LOX:11>%s <EOR>\n",
               length(call), call, grid, alat, alon > (dir "/hidden.adi")
        m = split(st[p], codes, " "); code = codes[k % m + 1]
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <STATE:%d>%s <EOR>\n", length(call), call, length(code), code > (dir "/state.adi")
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <STATX:%d>%s <EOR>\n", length(call), call, length(code), code > (dir "/unread.adi")
    }
}'

now() { date +%s%N; }
i=0
: >"$work/plain.times"
: >"$work/placed.times"
: >"$work/hidden.times"
: >"$work/located.times"
: >"$work/unread.times"
: >"$work/state.times"
while [ "$i" -lt "$runs" ]; do
    for log in plain hidden placed located unread state; do
        start=$(now)
        "$program" --annotate "$logs/$log.adi" >/dev/null 2>&1
        echo $(( $(now) - start )) >>"$work/$log.times"
    done
    i=$((i + 1))
done
count() { "$program" --annotate "$logs/$1.adi" 2>/dev/null | grep -c "$2" || true; }
for log in plain hidden placed located unread state; do
    sort -n "$work/$log.times" | awk -v s="$log" -v placed="$(count "$log" APP_TARVEN_ER:)" \
        -v by="$(count "$log" 'placed: by its')" '
        { t[NR] = $1 } END { printf "%s: fastest %.4f s, median %.4f s, %d placed, %d by their position\n", s, t[1] / 1e9, t[int((NR + 1) / 2)] / 1e9, placed, by }'
done
