#!/usr/bin/env bash
# Creates the demo databases in the given program folder when they are missing: demo.db and
# the statistics database KQ_ESTADISTICAS.db beside it.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd) || exit 1
folder=$1
makedb="$folder/contactos-makedb"
fail() { echo "${0##*/}: $*" >&2; exit 1; }

[[ -x $makedb ]] || fail "$makedb is missing: build the project first"
if [[ ! -f "$folder/demo.db" ]]; then
    "$makedb" "$folder/demo.db" "$here/schema" || fail "creating $folder/demo.db failed"
fi
if [[ ! -f "$folder/KQ_ESTADISTICAS.db" ]]; then
    "$makedb" "$folder/KQ_ESTADISTICAS.db" "$here/schema" "$here/schema/demo-estadisticas" ||
        fail "creating $folder/KQ_ESTADISTICAS.db failed"
fi
