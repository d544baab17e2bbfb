#!/usr/bin/env bash
# Validates a desktop entry, an AppStream metadata file, a shared-mime-info
# package or a manual page, and fails on any report at all: errors, warnings,
# hints and pedantic notes alike.
#   validate.sh desktop FILE | validate.sh metainfo FILE
#   validate.sh tree ROOT   (an installed tree: metadata, launcher and icon together)
#   validate.sh mime FILE TYPE GLOB   (the package defines TYPE, found by GLOB)
#   validate.sh manpage FILE
set -uo pipefail
kind=$1
file=$2
case $kind in
desktop)
    report=$(desktop-file-validate "$file" 2>&1)
    status=$?
    ;;
metainfo | tree)
    command=validate
    [ "$kind" = tree ] && command=validate-tree
    report=$(appstreamcli "$command" --no-net --pedantic --no-color "$file" 2>&1)
    status=$?
    # Its one line when all is well.
    report=$(printf '%s\n' "$report" | grep -v -x '✔ Validation was successful.')
    ;;
mime)
    # Well-formed, and update-mime-database, run into a scratch folder, has
    # nothing to say about it and maps the glob to the type.
    type=$3
    glob=$4
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/mime/packages"
    cp "$file" "$scratch/mime/packages/"
    report=$(xmllint --noout "$file" 2>&1 && XDG_DATA_DIRS="$scratch:/usr/share" update-mime-database "$scratch/mime" 2>&1)
    status=$?
    if [ "$status" -eq 0 ] && [ -z "$report" ]; then
        grep -qxF "50:$type:$glob" "$scratch/mime/globs2" || report="the glob $glob does not give $type: $(cat "$scratch/mime/globs2")"
        [ -f "$scratch/mime/$type.xml" ] || report="$report${report:+; }no $type.xml in the database"
    fi
    ;;
manpage)
    # man prints troff's and its own warnings on standard error.
    report=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    status=$?
    ;;
*)
    echo "unknown kind: $kind" >&2
    exit 2
    ;;
esac
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
    printf '%s: exit %s\n%s\n' "$file" "$status" "$report" >&2
    exit 1
fi
