#!/bin/sh
# Runs a test with a small ext4 file system of which half is reserved for the
# superuser, mounted from a loop file; the test finds its mount point in
# ZELVARIX_RESERVED_VOLUME. Mounting needs root: elsewhere this fails, and says so.
#   run-with-reserved-volume.sh <test binary> [arguments...]
set -eu
if [ "$(id -u)" -ne 0 ]; then
    echo "run-with-reserved-volume.sh: mounting the test's file system needs root; run this test as root" >&2
    exit 1
fi
for tool in mkfs.ext4 mount umount; do
    command -v "$tool" >/dev/null || PATH="$PATH:/sbin:/usr/sbin"
    command -v "$tool" >/dev/null || { echo "run-with-reserved-volume.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
mounted=
cleanup() {
    [ -z "$mounted" ] || umount "$work/volume" || umount -l "$work/volume"
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

truncate -s 64M "$work/volume.img"
mkfs.ext4 -q -F -m 50 "$work/volume.img"
mkdir "$work/volume"
mount -o loop "$work/volume.img" "$work/volume"
mounted=1
# Some files, so that the used figure is more than the file system's own.
head -c 3145728 /dev/zero >"$work/volume/three-mebibytes"
sync "$work/volume/three-mebibytes"

status=0
ZELVARIX_RESERVED_VOLUME="$work/volume" "$@" || status=$?
exit $status
