#!/usr/bin/env bash
# The design page check: a page naming only what the code has passes, and a page naming an
# identifier no C++ file has fails and says which.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'The driver (`RowOperationDriver::run`) and `SheetSelection`; `make test` and\n`src/core/` are no names.\n' > "$work/good.md"
"$script" "$work/good.md"

printf 'A page naming `SheetSelection` and `NoSuchTypeInWinnow::noSuchMemberEither`.\n' > "$work/bad.md"
if output=$("$script" "$work/bad.md"); then
    echo "a page naming a missing identifier passed"
    exit 1
fi
grep -q 'no C++ file has `NoSuchTypeInWinnow`' <<< "$output"
grep -q 'no C++ file has `noSuchMemberEither`' <<< "$output"
if grep -q 'SheetSelection' <<< "$output"; then
    echo "an identifier the code has was reported: $output"
    exit 1
fi
