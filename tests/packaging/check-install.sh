#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that every file lands
# where the desktop conventions put it.
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.zelvarix.Zelvarix
expected=(
    bin/zelvarix
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/doc/zelvarix/copyright
    share/doc/zelvarix/changelog.gz
    share/man/man1/zelvarix.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

fail=0
for f in "${expected[@]}"; do
    [ -f "$prefix/$f" ] || { echo "missing: $f"; fail=1; }
done
# Nothing else is installed: no tests, no benchmarks, no headers.
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    echo "installed files differ from the expected list:"
    diff <(echo "$wanted") <(echo "$actual") || true
    fail=1
fi
[ -x "$prefix/bin/zelvarix" ] || { echo "bin/zelvarix is not executable"; fail=1; }

for size in 16 22 24 32 48 64 128 256; do
    dims=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -o '[0-9]* x [0-9]*')
    [ "$dims" = "$size x $size" ] || { echo "icon ${size}x${size} is $dims"; fail=1; }
done

desktop="$prefix/share/applications/$id.desktop"
grep -qx 'Exec=zelvarix' "$desktop" || { echo "desktop entry does not run zelvarix"; fail=1; }
grep -qx "Icon=$id" "$desktop" || { echo "desktop entry names another icon"; fail=1; }
grep -qx 'Name\[ru\]=Набор сетевых и системных инструментов' "$desktop" || { echo "Russian name missing"; fail=1; }

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$metainfo" || { echo "metainfo id differs"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || { echo "metainfo launchable differs"; fail=1; }
# The newest release comes first and must be the version being built.
first_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$first_release" = "$version" ] || { echo "metainfo release $first_release, project $version"; fail=1; }

[ $fail -eq 0 ] && echo "install layout: ${#expected[@]} files in place"
exit $fail
