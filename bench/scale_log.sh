#!/bin/sh
# An ADIF log of N contacts, each with a distinct call that waits for an
# answer (no hints, no answer fields), spread over the countries whose rules
# ask: county lists, postal figures, province and region letters, DOKs.
# Usage: sh bench/scale_log.sh N > log.adi
set -eu
awk -v n="${1:?N}" 'BEGIN {
    print "<ADIF_VER:5>3.1.4 <EOH>"
    # A prefix and the call-area digits of its calls that ask.
    np = split("G 1234678|M 0135|F 123456|I 1678|IK 1|SP 1234567|DL 12345679|PA 0123|OH 12345|EA 1245|ON 4|OZ 1|OK 1|SM 7|LY 1|YL 2|OM 1|LZ 1|CT 1|SV 8|EI 2|S5 5", P, "|")
    i = 0
    for (k = 0; i < n; k++) {
        split(P[k % np + 1], pa, " ")
        d = substr(pa[2], int(k / np) % length(pa[2]) + 1, 1)
        m = int(k / np)
        s = sprintf("%c%c%c%c", 65 + m % 26, 65 + int(m / 26) % 26, 65 + int(m / 676) % 26, 65 + int(m / 17576) % 26)
        call = pa[1] d s
        printf "<CALL:%d>%s <QSO_DATE:8>20240101 <EOR>\n", length(call), call
        i++
    }
}'
