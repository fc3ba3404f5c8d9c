#!/bin/sh
# The callbook's figures: 5,000 stations looked up against the local test
# server (tests/tools/callbook_server.py) answering at once.
#   sh bench/callbook.sh PROGRAM [STATIONS]
# The program's own time per station is its user + system CPU time (what
# the network and the server take is not its own), with its peak resident
# memory, from /usr/bin/time; over plain http to 127.0.0.1 and over https
# with a certificate made here.
set -eu

program=$(realpath "$1")
stations=${2:-5000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT INT TERM

# Distinct French stations, one contact each, every one found with a postal code.
python3 - "$stations" "$work" <<'PY'
import json, sys
n, work = int(sys.argv[1]), sys.argv[2]
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
calls = []
for i in range(n):
    calls.append("F%d%s%s%s" % (i % 10, letters[i // 10 % 26], letters[i // 260 % 26], letters[i // 6760 % 26]))
with open(work + "/log.adi", "w") as f:
    for c in calls:
        f.write("<CALL:%d>%s <QSO_DATE:8>20240411 <EOR>\n" % (len(c), c))
with open(work + "/stations.json", "w") as f:
    json.dump({c: {"adr_zip": "%02d100" % (i % 95 + 1), "adif": 227} for i, c in enumerate(calls)}, f)
PY
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null

run() {  # scheme jobs
    home="$work/home-$1-$2"
    mkdir -p "$home/config/tarven"
    chmod 700 "$home/config" "$home/config/tarven"
    rm -f "$work/port"
    if [ "$1" = https ]; then tls="--cert $work/cert.pem --key $work/key.pem"; else tls=; fi
    # shellcheck disable=SC2086
    python3 "$here/../tests/tools/callbook_server.py" --service hamqth --port-file "$work/port" \
        --stations "$work/stations.json" $tls &
    server_pid=$!
    while [ ! -s "$work/port" ]; do sleep 0.05; done
    printf 'service = hamqth\nuser = good\npassword = s3cret;&x\nurl = %s://127.0.0.1:%s/xml.php\nca_file = %s\n' \
        "$1" "$(cat "$work/port")" "$work/cert.pem" >"$home/config/tarven/callbook.conf"
    chmod 600 "$home/config/tarven/callbook.conf"
    start=$(date +%s.%N)
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
        /usr/bin/time -f '%U %S %M' -o "$work/time" "$program" --lookup --lookup-jobs "$2" "$work/log.adi" 2>"$work/err"
    end=$(date +%s.%N)
    kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
    set -- "$1" "$2" $(cat "$work/time")
    found=$(grep -o '[0-9]* found' "$work/err" | head -n 1)
    python3 -c "
u, s, kb, n, wall = $3, $4, $5, $stations, $end - $start
print('| %s | %s | %s | %.0f us (%.0f user, %.0f system) | %.2f s | %d KiB |' % ('$1', '$2', '$found', (u + s) / n * 1e6, u / n * 1e6, s / n * 1e6, wall, kb))"
}

echo "| Scheme | Jobs | Found | Own CPU time per station | Wall time (with the server's) | Peak memory |"
echo "|---|---|---|---|---|---|"
run http 4
run https 4
run https 1
