# shellcheck shell=bash
# Makes a minimal Debian 12 root from Debian's own packages, runs commands in it and takes it away again.
# Sourced by scripts/ci-clean-root and scripts/package-check; needs root (mmdebstrap, mount, chroot).
#
#     clean_root_need_root                  fails at once unless run as root
#     clean_root_make [--include=PKG,...]   makes $CLEAN_ROOT, binds /proc /sys /dev /dev/pts into it and arms a trap
#                                           that removes it on any exit
#     clean_root_run COMMAND                runs COMMAND with bash inside it, as root, in a bare environment
#     clean_root_remove                     ends what still runs inside, unmounts and deletes it (idempotent)
#
# A machine that already holds the project's packages hides a missing install step, so the root holds none of
# them: whatever the project needs, its own scripts have to install there.

CLEAN_ROOT=""
CLEAN_ROOT_MOUNTS=()

clean_root_fail() {
    echo "clean root: $*" >&2
    exit 1
}

# The place for the root: a real disk (the build needs a few GB), not a small tmpfs.
clean_root_parent() {
    echo "${VARDEN_CLEAN_ROOT_PARENT:-/var/tmp}"
}

clean_root_need_root() {
    [ "$(id -u)" -eq 0 ] ||
        clean_root_fail "making a Debian root needs root (mmdebstrap, mount, chroot): run it with sudo"
}

clean_root_make() {
    clean_root_need_root
    if ! command -v mmdebstrap >/dev/null; then
        echo "clean root: installing mmdebstrap on this machine"
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            mmdebstrap; } </dev/null >/dev/null || clean_root_fail "mmdebstrap is not installed and could not be installed"
    fi
    CLEAN_ROOT=$(mktemp -d "$(clean_root_parent)/varden-root.XXXXXX") ||
        clean_root_fail "cannot make a directory in $(clean_root_parent)"
    trap clean_root_remove EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP

    # The host's apt configuration stays outside: the root sees Debian's mirrors as a new machine does.
    if ! mmdebstrap --quiet --variant=apt --mode=root "$@" bookworm "$CLEAN_ROOT" </dev/null; then
        clean_root_fail "mmdebstrap could not make a Debian 12 root in $CLEAN_ROOT"
    fi
    local m
    for m in proc sys dev dev/pts; do
        mount --bind "/$m" "$CLEAN_ROOT/$m" ||
            clean_root_fail "cannot bind /$m into the root (no mount rights here?)"
        CLEAN_ROOT_MOUNTS+=("$CLEAN_ROOT/$m")
    done
    cp /etc/resolv.conf "$CLEAN_ROOT/etc/resolv.conf" 2>/dev/null || true
}

# Waits in the background so that a signal to the script reaches its trap at once, not when the command ends.
clean_root_run() {
    chroot "$CLEAN_ROOT" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "$1" </dev/null &
    wait $!
}

# Processes whose root directory is the clean root: programs a run left behind, or a run cut short.
clean_root_processes() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$CLEAN_ROOT" ] && echo "${p#/proc/}"
    done
    return 0
}

clean_root_remove() {
    [ -n "$CLEAN_ROOT" ] && [ -d "$CLEAN_ROOT" ] || return 0
    local pids i
    pids=$(clean_root_processes)
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086
        kill -TERM $pids 2>/dev/null || true
        sleep 1
        pids=$(clean_root_processes)
        # shellcheck disable=SC2086
        [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    fi
    for ((i = ${#CLEAN_ROOT_MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${CLEAN_ROOT_MOUNTS[i]}" 2>/dev/null || umount -l "${CLEAN_ROOT_MOUNTS[i]}" || true
    done
    CLEAN_ROOT_MOUNTS=()
    # Never delete through a mount that is still there: that would reach the host's /dev or /proc.
    if grep -q " $CLEAN_ROOT/" /proc/self/mounts; then
        echo "clean root: $CLEAN_ROOT still has mounts; left in place, remove it by hand" >&2
        return 1
    fi
    rm -rf --one-file-system "$CLEAN_ROOT"
    CLEAN_ROOT=""
}

# Seconds since the epoch, for stage times.
clean_root_now() {
    date +%s
}

# "3m05s" for 185.
clean_root_duration() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}
