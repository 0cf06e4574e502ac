#!/bin/sh
# run-with-test-dns.sh <dnsmasq.conf> <program> [args...]
#
# Runs <program> in a private mount and network namespace whose only network
# is its own loopback, with a dnsmasq serving <dnsmasq.conf> on 127.0.0.1:53
# and a private resolv.conf naming it bound over /etc/resolv.conf. The
# machine's own resolver configuration and network are never touched, and no
# query can leave the namespace. Any failure to set this up fails the test.
set -eu

fail() {
    echo "run-with-test-dns: $*" >&2
    exit 1
}

if [ "${ZELVARIX_TEST_DNS_INSIDE:-}" != 1 ]; then
    [ $# -ge 2 ] || fail "usage: $0 <dnsmasq.conf> <program> [args...]"
    command -v unshare >/dev/null || fail "unshare (util-linux) is missing"
    # Namespaces, the bind mount and a server on port 53 need root (as in CI).
    [ "$(id -u)" -eq 0 ] || fail "must run as root to set up the test network"
    # In its own PID namespace the server cannot outlive this script, even when
    # the test is killed on a time-out.
    # --mount-proc: tools that read /proc/<pid> (LeakSanitizer among them) must see this
    # namespace's own process ids.
    ZELVARIX_TEST_DNS_INSIDE=1 exec unshare --mount --net --pid --fork --kill-child --mount-proc \
        --propagation private "$0" "$@" ||
        fail "cannot create the namespaces"
fi

conf=$1
shift
dnsmasq=$(command -v dnsmasq || echo /usr/sbin/dnsmasq)
[ -x "$dnsmasq" ] || fail "dnsmasq is missing"
[ -r "$conf" ] || fail "cannot read $conf"

ip link set lo up || fail "cannot bring up the loopback interface"

work=$(mktemp -d) || fail "cannot create a temporary directory"
cleanup() {
    [ -s "$work/dnsmasq.pid" ] && kill "$(cat "$work/dnsmasq.pid")" 2>/dev/null
    [ -s "$work/dnsmasq-second.pid" ] && kill "$(cat "$work/dnsmasq-second.pid")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A TXT string whose bytes are not UTF-8, kept out of the text fixture.
printf 'txt-record=latin1.zelvarix.test,"ok\377\376end"\n' >"$work/binary.conf"

# dnsmasq reports start-up errors through its exit status before it detaches;
# it runs as root because nothing outside this namespace can reach it.
"$dnsmasq" --conf-file="$conf" --conf-file="$work/binary.conf" \
    --pid-file="$work/dnsmasq.pid" --user=root --log-facility="$work/dnsmasq.log" --log-queries ||
    fail "dnsmasq did not start"

# A second server on 127.0.0.2 that answers the zone's names differently, for
# the page's choice of server.
ip addr add 127.0.0.2/8 dev lo || fail "cannot add 127.0.0.2 to the loopback interface"
second="$(dirname "$conf")/dns-zone-second.conf"
if [ -r "$second" ]; then
    "$dnsmasq" --conf-file="$second" --pid-file="$work/dnsmasq-second.pid" --user=root \
        --log-facility="$work/dnsmasq-second.log" --log-queries ||
        fail "the second dnsmasq did not start"
fi

# One try of five seconds: a name under slow.test takes that long to fail.
printf "nameserver 127.0.0.1\noptions timeout:5 attempts:1\n" >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf || fail "cannot bind a private /etc/resolv.conf"

# The program runs as a child so that the server is stopped afterwards.
status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && [ -s "$work/dnsmasq.log" ]; then
    echo "--- dnsmasq log ---" >&2
    cat "$work/dnsmasq.log" >&2
fi
exit "$status"
