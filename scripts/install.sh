#!/usr/bin/env bash
# Builds the program in Release, makes its Debian package and installs it with
# apt, which also brings in the libraries that the package depends on. Runs as
# root or through sudo. The package stays in build-package/ for other machines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DMORVELTA_TESTS=OFF -DMORVELTA_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
shopt -s nullglob
packages=("$PWD"/build-package/morvelta_*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "Expected one package in build-package/, found ${#packages[@]}" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[0]}" </dev/null
echo "Installed ${packages[0]##*/}: start MORVELTA from the desktop's menu (Education) or with: morvelta"
