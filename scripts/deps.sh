#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get; otherwise it prints the exact line to run and fails.
set -eu

packages="g++ cmake make pkg-config libncurses-dev libasound2-dev nlohmann-json3-dev libvterm-dev libgtest-dev dpkg-dev file groff-base"
[ "${1:-}" = "--fuzz" ] && packages="$packages clang libclang-rt-14-dev"
[ "${1:-}" = "--bench" ] && packages="$packages valgrind"
[ "${1:-}" = "--package" ] && packages="$packages dpkg-dev file groff-base"

missing=""
for p in $packages; do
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
