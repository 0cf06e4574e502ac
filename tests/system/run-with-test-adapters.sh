#!/bin/sh
# run-with-test-adapters.sh <program> [args...]
#
# Runs <program> in private mount, network and process namespaces holding two
# veth pairs: zv0 (10.77.0.1/24, 2001:db8:77::1/64, up, the default routes via
# 10.77.0.2 and 2001:db8:77::2) whose peer zv1 answers from a namespace of its
# own, and zv2 with its peer zv3, down and without addresses. /sys is this
# network namespace's, and a private resolv.conf names 10.77.0.53. Nothing of
# the machine's own network or resolver is touched. Needs root; any failure to
# set this up fails the test.
set -eu

fail() {
    echo "run-with-test-adapters: $*" >&2
    exit 1
}

if [ "${ZELVARIX_TEST_ADAPTERS_INSIDE:-}" != 1 ]; then
    [ $# -ge 1 ] || fail "usage: $0 <program> [args...]"
    for tool in unshare nsenter ip; do
        command -v "$tool" >/dev/null || PATH="$PATH:/sbin:/usr/sbin"
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
    [ "$(id -u)" -eq 0 ] || fail "must run as root to make the test's network"
    # In its own process namespace the peer's holder cannot outlive the test.
    ZELVARIX_TEST_ADAPTERS_INSIDE=1 exec unshare --mount --net --pid --fork --kill-child --mount-proc \
        --propagation private "$0" "$@" ||
        fail "cannot create the namespaces"
fi

# sysfs shows the network namespace of whoever mounts it: this one's.
mount -t sysfs sysfs /sys || fail "cannot mount this namespace's /sys"
ip link set lo up || fail "cannot bring up the loopback interface"

work=$(mktemp -d) || fail "cannot create a temporary directory"
peer=
cleanup() {
    [ -z "$peer" ] || kill "$peer" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The peer's namespace lives as long as this process in it.
unshare --net sleep 600 &
peer=$!
own=$(readlink /proc/self/ns/net)
tries=0
while [ "$(readlink "/proc/$peer/ns/net" 2>/dev/null || echo "$own")" = "$own" ]; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "the peer's namespace did not come"
    sleep 0.05
done

ip link add zv0 type veth peer name zv1 || fail "cannot make the veth pair zv0/zv1"
ip link set zv1 netns "$peer" || fail "cannot move zv1 to the peer's namespace"
nsenter --net="/proc/$peer/ns/net" sh -c '
    ip link set lo up &&
    ip addr add 10.77.0.2/24 dev zv1 &&
    ip addr add 2001:db8:77::2/64 dev zv1 nodad &&
    ip link set zv1 up' || fail "cannot set up the peer zv1"
ip addr add 10.77.0.1/24 dev zv0 || fail "cannot address zv0"
ip addr add 2001:db8:77::1/64 dev zv0 nodad || fail "cannot address zv0 over IPv6"
ip link set zv0 up || fail "cannot bring up zv0"
ip route add default via 10.77.0.2 || fail "cannot add the default route"
ip -6 route add default via 2001:db8:77::2 dev zv0 || fail "cannot add the IPv6 default route"
ip link add zv2 type veth peer name zv3 || fail "cannot make the veth pair zv2/zv3"

# The link is up once the kernel has seen the carrier of both ends.
tries=0
until ip link show zv0 | grep -q 'state UP'; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "zv0 did not come up"
    sleep 0.05
done

printf "nameserver 10.77.0.53\n" >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf || fail "cannot bind a private /etc/resolv.conf"

# The program runs as a child so that the peer is stopped afterwards.
status=0
"$@" || status=$?
exit "$status"
