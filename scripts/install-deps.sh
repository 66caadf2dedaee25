#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing (as root, or through
# sudo), then registers the ODBC drivers. Without root or sudo it names what is missing and the
# command that installs it, and fails.
set -uo pipefail
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(cd "$here" && pwd) || exit 1
. "$here/root.sh"

list="$here/packages.txt"
[[ -r $list ]] || fail "cannot read the package list $list"
command -v dpkg-query >/dev/null ||
    fail "dpkg-query not found: this project needs Debian 12 or newer"

missing=()
while read -r pkg _; do
    [[ -z $pkg || $pkg == \#* ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done <"$list"

if ((${#missing[@]})); then
    command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    if ! have_root; then
        say "these Debian packages are missing: ${missing[*]}"
        say "installing them needs root; this user is not root, and sudo is missing."
        say "as root (for example after 'su -'), run:"
        say "    $command"
        fail "then start the command again."
    fi
    if [[ $uid == 0 ]]; then
        say "installing: ${missing[*]}"
    else
        say "installing through sudo (it may ask for your password): ${missing[*]}"
    fi
    as_root apt-get update -qq ||
        fail "'apt-get update' failed (see above); as root, run:
    $command"
    unavailable=()
    for pkg in "${missing[@]}"; do
        policy=$(apt-cache policy "$pkg" 2>/dev/null)
        if [[ ! $policy =~ Candidate:\ *([^[:space:]]+) || ${BASH_REMATCH[1]} == "(none)" ]]
        then
            unavailable+=("$pkg")
        fi
    done
    if ((${#unavailable[@]})); then
        fail "$(release) has no package named: ${unavailable[*]}
    (this project needs Debian 12 or newer with its main archive in the APT sources)"
    fi
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        fail "'apt-get install' failed (see above) for: ${missing[*]}"
fi

"$here/register-odbc.sh"
