#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# some are missing. Runs as root or through sudo; asks nothing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-private-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation fonts-dejavu-core
    # Searching for faults: the fuzzer of the number conversions, the static
    # checks and memcheck.
    clang libclang-rt-14-dev clang-tidy cppcheck valgrind python3
    # The desktop entry and metadata checks, and the Debian package.
    desktop-file-utils appstream dpkg-dev
    # The peak memory of the start-up measurement (bench/startup.sh).
    time
)
if [ "${MORVELTA_DESKTOP_TESTS:-1}" = 1 ]; then
    # The tests that drive the real program in an X server, and on Wayland
    # through weston nested in it; those that read its printed pages back.
    packages+=(xvfb openbox xdotool x11-utils imagemagick weston qt6-wayland poppler-utils)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
