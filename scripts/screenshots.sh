#!/bin/sh
# Makes the pictures of the README from the real program's screens:
#   sh scripts/screenshots.sh [BUILD_DIR]   (default: build)
# Each picture is the program in an 80x25 pseudo-terminal after the keys
# listed here; tarven_screenshot writes its cells and colours as SVG. The
# tile map of doc/example.adi (award.svg) is the program's own
# --report --format=svg. Then the browser test loads them in headless
# Chromium to check that every character stands in its terminal column,
# and writes the program's award page of doc/example.adi as the browser
# shows it (award.png, award-phone.png).
set -eu
build="${1:-build}"
shot="$build/tarven_screenshot"
program="$build/tarven"
out="doc"

"$shot" "$program" "$out/menu.svg" \
    'wait:Choose an option: '

"$shot" "$program" "$out/search.svg" \
    'wait:Choose an option: ' 'type:1\r' \
    'wait:Insert the callsign: ' 'type:dl1abc\r' \
    'wait:Insert the DOK letter' 'type:c\r' \
    'wait:Another Search? (y/n): '

"$shot" "$program" "$out/list.svg" \
    'wait:Choose an option: ' 'type:2\r' \
    'wait:type 0 for the list: ' 'type:0\r' \
    'wait:Hit any key'

echo "Pictures written: $out/menu.svg $out/search.svg $out/list.svg"

# The award report of doc/example.adi on a terminal: its first 24 lines (the
# counts, the grid and the first member state), coloured as on any terminal.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
cat >"$report" <<WRAPPER
#!/bin/sh
script -q -c '$(realpath "$program") --report $(realpath doc/example.adi)' /dev/null | head -n 24
exec sleep 10
WRAPPER
chmod +x "$report"
"$shot" "$report" "$out/report.svg" 'wait:not worked (dim)'
echo "Picture written: $out/report.svg"

"$program" --report --format=svg doc/example.adi >"$out/award.svg"
echo "Picture written: $out/award.svg"

TARVEN_PICTURES_DIR="$out" "$build/tests/tarven_tests" --gtest_brief=1 --gtest_filter='BrowserTest.*'
echo "Pictures written: $out/award.png $out/award-phone.png"
