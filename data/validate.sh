#!/usr/bin/env bash
# Validates a desktop entry or an AppStream metadata file and fails on any
# report at all: errors, warnings, hints and pedantic notes alike.
#   validate.sh desktop FILE | validate.sh metainfo FILE
#   validate.sh tree ROOT   (an installed tree: metadata, launcher and icon together)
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
*)
    echo "unknown kind: $kind" >&2
    exit 2
    ;;
esac
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
    printf '%s: exit %s\n%s\n' "$file" "$status" "$report" >&2
    exit 1
fi
