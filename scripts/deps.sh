#!/bin/sh
# Installs the Debian packages that are missing for a task:
#   sh scripts/deps.sh             what the program needs to build
#   sh scripts/deps.sh --tests     and what the tests need
#   sh scripts/deps.sh --package   and what making the Debian package needs
#   sh scripts/deps.sh --fuzz      and the compiler of the fuzz targets
#   sh scripts/deps.sh --bench     and the tools of the benchmarks
# As root it runs apt-get; otherwise it prints the exact line to run and fails.
set -eu

# The compiler, the build tools and the headers of the program's libraries.
packages="g++ cmake make pkg-config libncurses-dev libasound2-dev rapidjson-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev"
# CPack finds the package's dependencies with dpkg-shlibdeps, which needs file.
package_tools="dpkg-dev file"

for task in "$@"; do
    case "$task" in
    # The terminal emulator and the test framework; groff checks the manual;
    # the package tests make and install the package, read its binary with
    # readelf (binutils) and check it with lintian; the browser tests load
    # the award page and the README's pictures in headless Chromium (with
    # the DejaVu fonts) and check the page with tidy; the callbook's tests
    # answer as its services do from python3, over a certificate made with
    # openssl.
    --tests) packages="$packages libvterm-dev libgtest-dev nlohmann-json3-dev groff-base binutils lintian $package_tools chromium tidy fonts-dejavu-core python3 openssl" ;;
    --package) packages="$packages $package_tools" ;;
    --fuzz) packages="$packages clang libclang-rt-14-dev" ;;
    --bench) packages="$packages valgrind" ;;
    *) echo "deps.sh: unknown task '$task'" >&2; exit 2 ;;
    esac
done

missing=""
for p in $packages; do
    case " $missing " in *" $p "*) continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install$missing" >&2
    exit 1
fi
