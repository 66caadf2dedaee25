#!/usr/bin/env bash
# Registers the ODBC drivers the project uses when their packages did not.
set -euo pipefail
register() { odbcinst -q -d -n "$1" >/dev/null 2>&1 || odbcinst -i -d -f "$2" >/dev/null; }
register FreeTDS /usr/share/tdsodbc/odbcinst.ini
register SQLite3 /usr/share/sqliteodbc/unixodbc.ini
