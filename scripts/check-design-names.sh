#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a page (by default docs/design.md, README.md and CONTRIBUTING.md; or the pages
# given) names an identifier that the code does not define or use, so that the pages cannot
# drift from the code they describe. A name is a backquoted word that reads as a C++
# identifier with a capital letter, an underscore or a scope (`SheetSelection`,
# `RowOperationDriver::run`, `computeIssueRow`); paths, commands and file names, which hold
# a dot, a slash or a space, are not names. Each part of a scoped name must appear as a whole
# word in a C++ file under src/ (or, for the test helpers the pages name, tests/), or, for
# the build's own names (`FUZZ_SECONDS`, `winnow_core`), in the Makefile, a CMake file or a
# script.
set -euo pipefail
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cd "$root"
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(docs/design.md README.md CONTRIBUTING.md)
sources=('src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'Makefile' '*.cmake' 'CMakeLists.txt'
         '*/CMakeLists.txt' '.ci/run' 'scripts/*.sh')
missing=0
for page in "${pages[@]}"; do
    while IFS= read -r name; do
        for part in ${name//::/ }; do
            if ! git grep -qw -e "$part" -- "${sources[@]}"; then
                echo "$page names \`$name\`, but no source file has \`$part\`"
                missing=1
            fi
        done
    done < <(grep -oP '`\K[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*(?=(\(\))?`)' "$page" |
             grep -P '[A-Z_]|::' | sort -u)
done
exit $missing
