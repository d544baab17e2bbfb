#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked, and only
# those. Runs as root or through sudo; asks nothing.
#
#   scripts/setup.sh run       building and running the program (./run.sh)
#   scripts/setup.sh package   the same, and making its Debian package (scripts/install.sh)
#   scripts/setup.sh [test]    all of that and every test tool (./test.sh)
#
# MORVELTA_DESKTOP_TESTS=0 leaves out the X server and its tools.
set -euo pipefail
purpose=${1:-test}

# Building and running: the compiler, Qt and the fonts the windows fall back on.
packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    # A PDF's subject in its information dictionary.
    libqpdf-dev
    # Qt's own words in Italian: the file and print dialogs, a text box's menu.
    qt6-translations-l10n
    # The moving pictures of the construction.
    libgif-dev
    fonts-liberation fonts-dejavu-core
)
case $purpose in
run) ;;
package)
    # dpkg-shlibdeps, which computes the package's dependencies.
    packages+=(dpkg-dev)
    ;;
test)
    packages+=(
        dpkg-dev
        # The tests and the benchmarks.
        qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev python3
        # Reading the moving pictures back.
        python3-pil
        # Searching for faults: the fuzzers, the static checks and memcheck.
        clang libclang-rt-14-dev clang-tidy cppcheck valgrind
        # librsvg, which reads the saved SVG back in the toolkit's tests.
        librsvg2-bin
        # The checks of the desktop entry, the metadata, the lesson type and
        # the manual page.
        desktop-file-utils appstream shared-mime-info libxml2-utils man-db groff-base
        # The peak memory of the start-up measurement (bench/startup.sh), and
        # the plotting tool the export is measured beside (bench/export.sh).
        time gnuplot-nox
    )
    if [ "${MORVELTA_DESKTOP_TESTS:-1}" = 1 ]; then
        # The tests that drive the real program in an X server, and on Wayland
        # through weston nested in it; those that read its printed pages back.
        # xfwm4 is the second X11 window manager (with focus-stealing
        # prevention, its settings daemon over D-Bus), xwayland the X server
        # under weston.
        packages+=(xvfb openbox xdotool x11-utils imagemagick weston qt6-wayland poppler-utils
                   xfwm4 dbus xwayland)
    fi
    ;;
*)
    echo "setup.sh: run, package or test, not $purpose" >&2
    exit 2
    ;;
esac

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
