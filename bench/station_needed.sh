#!/bin/sh
# Whether a station is needed, with 100,000 contacts in the log: the time
# to read the log once (a run with one line), the time of each spot line
# after it (a run with 20,000 lines, less the first run), and with python3
# the time from writing a line to reading its result, one line at a time
# (200 lines after the first, which waits for the log), against the 10 ms
# a line may take. Usage: sh bench/station_needed.sh [build/tarven]
set -eu
tarven=${1:-build/tarven}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
awk 'BEGIN {
    print "<ADIF_VER:5>3.1.4 <EOH>"
    split("DL1ABC C01|OE1XYZ -|SV8ABC -|G4XYZ -|F5ABC -|OK1ABC -|I2ABC -", calls, "|")
    split("20m 40m 80m 15m 10m", bands, " ")
    for (i = 0; i < 100000; i++) {
        split(calls[i % 7 + 1], c, " ")
        b = bands[i % 5 + 1]
        printf "<CALL:%d>%s <QSO_DATE:8>2024%02d%02d <BAND:%d>%s <MODE:2>CW", length(c[1]), c[1], i % 12 + 1, i % 28 + 1, length(b), b
        if (c[2] != "-") printf " <DARC_DOK:3>%s", c[2]
        if (i % 3 == 0) printf " <QSL_RCVD:1>Y"
        print " <EOR>"
    }
}' > "$dir/log.adi"
echo "14025.0 DL1ABC c" > "$dir/one"
awk 'BEGIN { for (i = 0; i < 20000; i++) print (i % 2 ? "7010.0 OE1ABC" : "DX de SP5XYZ:  14025.0  DL2ABC  cw 1234Z") }' > "$dir/many"
now() { date +%s.%N; }
t0=$(now); "$tarven" --batch --log "$dir/log.adi" < "$dir/one" > /dev/null; t1=$(now)
"$tarven" --batch --log "$dir/log.adi" < "$dir/many" > /dev/null; t2=$(now)
awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {
    load = b - a; per = ((c - b) - load) / 20000
    printf "log of 100000 contacts read in %.3f s; a spot line after it: %.4f ms (limit 10 ms)\n", load, per * 1000
}'
command -v python3 > /dev/null || exit 0
python3 - "$tarven" "$dir/log.adi" <<'PY'
import subprocess, sys, time
p = subprocess.Popen([sys.argv[1], "--batch", "--log", sys.argv[2]], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, bufsize=0)
p.stdin.write(b"DL1ABC c\n")
p.stdout.readline()  # the first line waits for the log to be read
times = []
for i in range(200):
    start = time.perf_counter()
    p.stdin.write(b"14025.0 OE1ABC\n" if i % 2 else b"DX de SP5XYZ:  7010.0  DL2ABC  cw 1234Z\n")
    p.stdout.readline()
    times.append(time.perf_counter() - start)
p.stdin.close()
p.wait()
times.sort()
print("a line to its result, one at a time: median %.3f ms, slowest %.3f ms (limit 10 ms)"
      % (times[len(times) // 2] * 1000, times[-1] * 1000))
PY
