#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a release from its tag: `scripts/release.sh vX.Y.Z` (or `TAG=vX.Y.Z make release`)
# writes into build/release-X.Y.Z/
#   winnow2-X.Y.Z.tar.gz        the source tarball, `git archive` of the tag;
#   winnow2_X.Y.Z_<arch>.deb    the Debian package built from that tarball alone;
#   SHA256SUMS                  the SHA-256 checksums of both, as `sha256sum -c` reads them.
# The package is built from the unpacked tarball, so it holds exactly what the tarball does
# and carries the tag's version. The tag must name a version whose project version
# (CMakeLists.txt) and CHANGELOG.md section agree with it; the release is refused otherwise.
# The files are dated from the tag's commit, so building a release twice gives the same
# tarball.
set -euo pipefail
tag=${1:-}
if ! [[ $tag =~ ^v([0-9]+\.[0-9]+\.[0-9]+)$ ]]; then
    echo "usage: TAG=vX.Y.Z make release (or scripts/release.sh vX.Y.Z)" >&2
    exit 2
fi
version=${BASH_REMATCH[1]}
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cd "$root"
if ! commit=$(git rev-parse -q --verify "$tag^{commit}"); then
    echo "release: there is no tag $tag" >&2
    exit 2
fi

# The tag's own files must agree with its name.
if ! git show "$commit:CMakeLists.txt" | grep -qE "^project\(Winnow2 VERSION $version[ )]"; then
    echo "release: CMakeLists.txt at $tag does not give the project version $version" >&2
    exit 1
fi
if ! git show "$commit:CHANGELOG.md" 2>/dev/null | grep -qE "^## \[$version\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$"; then
    echo "release: CHANGELOG.md at $tag has no section \"## [$version] - YYYY-MM-DD\"" >&2
    exit 1
fi

out="$root/build/release-$version"
rm -rf "$out"
mkdir -p "$out"
name="winnow2-$version"
tarball="$name.tar.gz"
git archive --format=tar --prefix="$name/" "$commit" | gzip -9 -n > "$out/$tarball"

# The package, from the tarball alone, dated from the tag's commit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$out/$tarball" -C "$work"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
make -C "$work/$name" package PACKAGE_BUILD=build/package JOBS="${JOBS:-$(nproc)}"
shopt -s nullglob
packages=("$work/$name/build/package/winnow2_${version}_"*.deb)
if [ "${#packages[@]}" -ne 1 ]; then
    echo "release: the package build gave no winnow2_${version}_*.deb" >&2
    exit 1
fi
cp "${packages[0]}" "$out/"

(cd "$out" && sha256sum "$tarball" "$(basename "${packages[0]}")" > SHA256SUMS)
echo "Release $version of $tag ($commit) in $out:"
(cd "$out" && cat SHA256SUMS)
