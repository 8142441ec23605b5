#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build folder, unpacks it into a scratch root and checks what
# a user gets: the installed winnow2-cli runs the demo pipeline from there, the programs answer
# --version, the bash completion completes commands, the desktop entry and the AppStream file
# validate, and lintian reports no errors (its warnings are printed).
# Usage: check-package.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1
build=$2
source=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/winnow2_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no winnow2_<version>_amd64.deb in $(ls "$work/out")"
deb=${debs[0]}
echo "== $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6svg6 libstdc++6; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/winnow2-cli
for file in usr/bin/winnow2 usr/bin/winnow2-cli usr/share/man/man1/winnow2.1.gz \
    usr/share/man/man1/winnow2-cli.1.gz usr/share/doc/winnow2/guide/index.html \
    usr/share/doc/winnow2/copyright usr/share/bash-completion/completions/winnow2-cli \
    usr/share/icons/hicolor/scalable/apps/org.winnow2.Winnow2.svg \
    usr/share/mime/packages/org.winnow2.Winnow2.xml; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done

echo "== the installed programs"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$cli" --version)" = "winnow2-cli $version" ] || fail "winnow2-cli --version"
[ "$("$root/usr/bin/winnow2" --version)" = "winnow2 $version" ] || fail "winnow2 --version"
"$source/scripts/cli-demo.sh" "$cli" "$work/demo" >"$work/demo.log" 2>&1 ||
    { cat "$work/demo.log"; fail "the demo pipeline of the installed winnow2-cli"; }
grep -q "== The issues that passed" "$work/demo.log" || fail "the demo pipeline printed no result"

echo "== bash completion"
completed=$(bash -c 'source "$1"; COMP_WORDS=("$2" si); COMP_CWORD=1; _winnow2_cli
                     echo "${COMPREPLY[*]}"
                     COMP_WORDS=("$2" rank x.wnw --top-p); COMP_CWORD=3; _winnow2_cli
                     echo "${COMPREPLY[*]}"' _ \
    "$root/usr/share/bash-completion/completions/winnow2-cli" "$cli")
[ "$completed" = $'signals\n--top-percent' ] || fail "completion gave: $completed"

echo "== desktop entry, MIME type and AppStream file"
desktop=$root/usr/share/applications/org.winnow2.Winnow2.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^MimeType=application/x-winnow2-worksheet;application/x-winnow2-screen;$' "$desktop" ||
    fail "the entry handles no .wnw and .wscreen"
grep -q 'pattern="\*.wnw"' "$root/usr/share/mime/packages/org.winnow2.Winnow2.xml" ||
    fail "the MIME type has no *.wnw"
grep -q 'pattern="\*.wscreen"' "$root/usr/share/mime/packages/org.winnow2.Winnow2.xml" ||
    fail "the MIME type has no *.wscreen"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.winnow2.Winnow2.metainfo.xml" ||
    fail "appstreamcli validate"

echo "== lintian"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
grep -v -e '^running with root privileges' "$work/lintian.log" || true
if grep -q '^E:' "$work/lintian.log"; then
    fail "lintian reports errors"
fi
echo "package checks passed"
