# Sourced by the install scripts: messages, and running a command as root (directly when we
# are root, else through sudo).

me=${0##*/}
uid=$(id -u) || uid=unknown

say() { printf '%s: %s\n' "$me" "$*" >&2; }
fail() { say "$@"; exit 1; }

have_root() { [[ $uid == 0 ]] || command -v sudo >/dev/null; }

# sudo resets the environment, so the setting goes on its command line where apt-get and
# debconf still see it.
as_root() {
    if [[ $uid == 0 ]]; then
        DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# The release as /etc/os-release names it.
release() {
    (
        PRETTY_NAME=""
        . /etc/os-release 2>/dev/null
        printf '%s' "${PRETTY_NAME:-this system}"
    )
}
