#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it with lintian and
# dpkg-deb: computed dependencies, files under /usr, no lintian errors.
set -euo pipefail
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$out"/zelvarix_"$version"_*.deb)
fail=0

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libc6; do
    grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; fail=1; }
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v -e '^\./usr/' -e '^\./$' <<<"$contents" || true)
[ -z "$outside" ] || { echo "files outside /usr: $outside"; fail=1; }
grep -qx './usr/bin/zelvarix' <<<"$contents" || { echo "no /usr/bin/zelvarix"; fail=1; }

lintian --fail-on error --tag-display-limit 0 "$deb" || fail=1
[ $fail -eq 0 ] && echo "package $(basename "$deb") checked"
exit $fail
