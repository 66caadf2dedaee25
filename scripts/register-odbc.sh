#!/usr/bin/env bash
# Registers the ODBC drivers the project uses when their packages did not (as root, or through
# sudo).
set -uo pipefail
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(cd "$here" && pwd) || exit 1
. "$here/root.sh"

register() {
    local name=$1 template=$2 package=$3 output
    odbcinst -q -d -n "$name" >/dev/null 2>&1 && return 0
    [[ -r $template ]] ||
        fail "cannot register the ODBC driver $name: $template is missing (package $package)"
    if ! have_root; then
        say "registering the ODBC driver $name needs root;" \
            "this user is not root, and sudo is missing."
        say "as root (for example after 'su -'), run:"
        say "    odbcinst -i -d -f $template"
        fail "then start the command again."
    fi
    output=$(as_root odbcinst -i -d -f "$template" 2>&1) ||
        fail "registering the ODBC driver $name failed: ${output:-odbcinst gave no reason}"
}

register FreeTDS /usr/share/tdsodbc/odbcinst.ini tdsodbc
register SQLite3 /usr/share/sqliteodbc/unixodbc.ini libsqliteodbc
