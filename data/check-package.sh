#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks its control data and
# its files, unpacks it into a scratch root and starts the program from there
# once, on the offscreen platform. The first-frame module quits the program
# once its first window has been painted, and notes the moment in a file.
#   check-package.sh CPACK CPACK_CONFIG FIRST_FRAME_MODULE DESKTOP_ID
set -euo pipefail
cpack=$1
config=$2
firstframe=$3
id=$4
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

"$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
packages=("$scratch"/out/morvelta_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one package, found: ${packages[*]:-none}"
deb=${packages[0]}

info=$(dpkg-deb --info "$deb")
field() { printf '%s\n' "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = morvelta ] || fail "package name: $(field Package)"
[ "$(field Section)" = education ] || fail "section: $(field Section)"
depends=$(field Depends)
# Computed from the program: the C library, Qt's widgets and its print
# support at least.
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6; do
    [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] \
        || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
expected=(
    ./usr/bin/morvelta
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    grep -qxF -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Everything under /usr, nothing from the build machine's own prefix.
if grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" | grep -q . || grep -q '^\./usr/local/' <<<"$contents"; then
    fail "files outside /usr: $(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" | head -5)"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
"$here/validate.sh" desktop "$root/usr/share/applications/$id.desktop"
"$here/validate.sh" metainfo "$root/usr/share/metainfo/$id.metainfo.xml"
"$here/validate.sh" tree "$root"

mkdir -m 700 "$scratch/runtime"
status=0
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/runtime" \
    LD_PRELOAD="$firstframe" MORVELTA_FIRST_FRAME_FILE="$scratch/first-frame" \
    timeout 120 "$root/usr/bin/morvelta" </dev/null >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/run.log" >&2; fail "the installed program exited with $status"; }
grep -qx '[0-9]\+' "$scratch/first-frame" 2>/dev/null || fail "the installed program showed no window"
echo "check-package: $(basename "$deb") installs and starts; Depends: $depends"
