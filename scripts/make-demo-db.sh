#!/usr/bin/env bash
# Creates the demo databases in the given program folder when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
if [[ ! -f "$folder/demo.db" ]]; then
    cat "$here"/schema/*.sql 2>/dev/null | sqlite3 "$folder/demo.db"
fi
