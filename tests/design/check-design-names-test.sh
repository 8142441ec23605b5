#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The design page check: a page naming only what the code and the build have passes, and a
# page naming an identifier no source file has fails and says which, also when it is the
# second of two pages.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'The driver (`RowOperationDriver::run`) and `SheetSelection`; `make test` and\n`src/core/` are no names; `FUZZ_SECONDS` is the build'"'"'s.\n' > "$work/good.md"
"$script" "$work/good.md"

printf 'A page naming `SheetSelection` and `NoSuchTypeInWinnow::noSuchMemberEither`.\n' > "$work/bad.md"
if output=$("$script" "$work/good.md" "$work/bad.md"); then
    echo "a page naming a missing identifier passed"
    exit 1
fi
grep -q 'no source file has `NoSuchTypeInWinnow`' <<< "$output"
grep -q 'no source file has `noSuchMemberEither`' <<< "$output"
if grep -q 'SheetSelection' <<< "$output"; then
    echo "an identifier the code has was reported: $output"
    exit 1
fi
