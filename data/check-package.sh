#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks its control data and
# its files, unpacks it into a scratch root and starts the program from there
# once, on the offscreen platform. The first-frame module quits the program
# once its first window has been painted, and notes the moment in a file.
#   check-package.sh CPACK CPACK_CONFIG FIRST_FRAME_MODULE DESKTOP_ID LESSON_TYPE MODULE_DIR
# (MODULE_DIR: where the windows' and printing's modules lie under the prefix, lib/morvelta)
set -euo pipefail
cpack=$1
config=$2
firstframe=$3
id=$4
lesson_type=$5
module_dir=$6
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
# support at least; and Qt's translations, which the program loads itself.
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 qt6-translations-l10n; do
    [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] \
        || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
expected=(
    ./usr/bin/morvelta
    "./usr/$module_dir/morvelta-desktop.so"
    "./usr/$module_dir/morvelta-print.so"
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
    "./usr/share/mime/packages/$id.xml"
    ./usr/share/man/man1/morvelta.1
    ./usr/share/man/it/man1/morvelta.1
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
"$here/validate.sh" mime "$root/usr/share/mime/packages/$id.xml" "$lesson_type" '*.morvelta'
"$here/validate.sh" manpage "$root/usr/share/man/man1/morvelta.1"
# A double click on a lesson opens it: the launcher takes the type and a file.
grep -qxF "MimeType=$lesson_type;" "$root/usr/share/applications/$id.desktop" \
    || fail "the launcher does not list $lesson_type"
grep -qx 'Exec=morvelta %f' "$root/usr/share/applications/$id.desktop" || fail "the launcher takes no file"

mkdir -m 700 "$scratch/runtime"
status=0
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/runtime" \
    LD_PRELOAD="$firstframe" MORVELTA_FIRST_FRAME_FILE="$scratch/first-frame" \
    timeout 120 "$root/usr/bin/morvelta" </dev/null >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/run.log" >&2; fail "the installed program exited with $status"; }
grep -qx '[0-9]\+' "$scratch/first-frame" 2>/dev/null || fail "the installed program showed no window"

# The installed program renders a lesson with no display at all.
cat >"$scratch/lesson.morvelta" <<'LESSON'
{"format": "morvelta-lesson", "version": 1, "ratio": 0.55, "constants": [86, 55, 112, -27],
 "increments": [0, 0], "counter": 1,
 "drawing": [{"axes": {"ratio": 0.55}},
             {"tracing": {"ratio": 0.55, "constants": [86, 55, 112, -27], "increments": [0, 0],
                          "counter": 0, "hidden": false}}]}
LESSON
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch/runtime" \
    timeout 60 "$root/usr/bin/morvelta" --export "$scratch/lesson.png" "$scratch/lesson.morvelta" </dev/null \
    >"$scratch/export.log" 2>&1 || { cat "$scratch/export.log" >&2; fail "the installed program did not export a lesson"; }
[ ! -s "$scratch/export.log" ] || { cat "$scratch/export.log" >&2; fail "the export printed something"; }
[ -s "$scratch/lesson.png" ] || fail "the export wrote no picture"
echo "check-package: $(basename "$deb") installs, starts and exports a lesson; Depends: $depends"
