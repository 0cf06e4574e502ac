#!/usr/bin/env bash
# SHA-256 of one file, side by side: `openssl dgst -sha256` and the file hash
# page's job (plus each back end alone). The file is read once first so
# that every run hashes from the page cache.
#   compare.sh <build-dir> [file]   (without a file: 1 GiB of random bytes in a scratch folder)
set -euo pipefail
build=${1:?usage: compare.sh <build-dir> [file]}
tool="$build/bench/hash/hash_throughput"
[ -x "$tool" ] || { echo "build the hash_throughput target in $build first" >&2; exit 2; }

scratch=""
file=${2:-}
if [ -z "$file" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    file="$scratch/random.bin"
    head -c 1073741824 /dev/urandom > "$file"
fi
cat "$file" > /dev/null

runs=${RUNS:-3}
for ((i = 1; i <= runs; i++)); do
    start=$(date +%s%N)
    sum=$(openssl dgst -sha256 -r "$file" | cut -d' ' -f1)
    ms=$((($(date +%s%N) - start) / 1000000))
    printf '%s  openssl dgst  %d.%03d s\n' "$sum" $((ms / 1000)) $((ms % 1000))
    "$tool" "$file" 3 page
    "$tool" "$file" 3 openssl
    "$tool" "$file" 3 qtcore
done
