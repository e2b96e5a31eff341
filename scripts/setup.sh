#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config git
    # runtime libraries
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
    libsqlite3-dev sqlite3 libsqlitecpp-dev
    libcurl4-openssl-dev ca-certificates
    nlohmann-json3-dev libpugixml-dev libspdlog-dev libfmt-dev
    libsecret-1-dev
    xdg-utils  # xdg-open: addresses the game opens go to the desktop's browser
    # asset generators
    libcairo2-dev libstb-dev libmp3lame-dev libfreetype-dev
    fonts-lato fonts-open-sans
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev libssl-dev openssl
    dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth
    clang-format
    python3  # scripts/tune-levels.py: the design table re-tuned from the level proof
    # fuzz harnesses (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes, ccache for the build
    clang libclang-rt-14-dev ccache
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
