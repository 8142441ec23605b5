#!/usr/bin/env bash
# Fails when docs/design.md names an identifier that the code does not define or use, so that
# the design page cannot drift from the code it describes. A name is a backquoted word that
# reads as a C++ identifier with a capital letter, an underscore or a scope (`SheetSelection`,
# `RowOperationDriver::run`, `computeIssueRow`); paths, commands and file names, which hold
# a dot, a slash or a space, are not names. Each part of a scoped name must appear as a whole
# word in a C++ file under src/ (or, for the test helpers the page names, tests/).
set -euo pipefail
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cd "$root"
page=${1:-docs/design.md}
missing=0
while IFS= read -r name; do
    for part in ${name//::/ }; do
        if ! git grep -qw -e "$part" -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp'; then
            echo "$page names \`$name\`, but no C++ file has \`$part\`"
            missing=1
        fi
    done
done < <(grep -oP '`\K[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*(?=(\(\))?`)' "$page" |
         grep -P '[A-Z_]|::' | sort -u)
exit $missing
