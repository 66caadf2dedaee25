#!/usr/bin/env bash
# Creates the demo databases in the given program folder when they are missing: demo.db and
# the statistics database KQ_ESTADISTICAS.db beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
makedb="$folder/contactos-makedb"
if [[ ! -f "$folder/demo.db" ]]; then
    "$makedb" "$folder/demo.db" "$here/schema"
fi
if [[ ! -f "$folder/KQ_ESTADISTICAS.db" ]]; then
    "$makedb" "$folder/KQ_ESTADISTICAS.db" "$here/schema" "$here/schema/demo-estadisticas"
fi
