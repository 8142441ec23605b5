#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of the repository refers to a path outside it, so that a clone with
# nothing beside it builds and tests the same: relative paths that climb out of the
# repository (a parent folder's data named by "../" steps), source-folder variables followed
# by such steps, absolute paths into the folder that holds the repository, and symbolic links
# that point out.
# Paths built from variables ("../$(BUILD)") are not judged.
set -euo pipefail
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
parent=$(dirname "$root")
cd "$root"
found=0

report() {
    echo "$1: refers to $2, outside the repository"
    found=1
}

# Whether PATH, taken relative to the folder BASE of the repository, stays inside it.
inside() {
    local resolved
    resolved=$(realpath -m "$root/$1/$2")
    [[ $resolved == "$root" || $resolved == "$root"/* ]]
}

# Every tracked text file's lines matching a pattern, as FILE:LINE:MATCH (this script, whose
# comments show the patterns, aside).
matches() {
    git ls-files -z ':!scripts/check-paths.sh' | xargs -0 grep -HInoP "$1" 2>/dev/null || true
}

# A relative path is judged from its file's folder, where includes, resource files and a
# page's links take it, and in other files (scripts, build files) also from the repository's
# top, where the build and the tests run.
while IFS=: read -r file line token; do
    if ! inside "$(dirname "$file")" "$token"; then
        report "$file:$line" "$token"
    elif [[ ! $file =~ \.(cpp|h|qrc|md|html)$ ]] && ! inside . "$token"; then
        report "$file:$line" "$token"
    fi
done < <(matches '(?<![\w.$/})])(\.\./)+(?!\$)[^\s"'\''<>()\[\]{}$;,:*]*')

while IFS=: read -r file line variable climb; do
    case $variable in
    *CURRENT*) from=$(dirname "$file") ;;
    *) from=. ;;
    esac
    inside "$from" "$climb" || report "$file:$line" "\${$variable}$climb"
done < <(matches '\$\{\K(PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR|CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR|WINNOW_SOURCE_DIR)\}(/\.\.)+' |
    sed 's/}/:/')

# An absolute path into the folder that holds the repository counts when it names something
# there: scratch names such as /tmp/winnow2-export-XXXXXX are no reference, even when the
# repository itself happens to sit in /tmp.
while IFS=: read -r file line path; do
    [ -e "$path" ] && [[ $(realpath -m "$path") != "$root" && $(realpath -m "$path") != "$root"/* ]] &&
        report "$file:$line" "$path"
done < <(matches "\\Q$parent/\\E[^\\s\"'<>()]*")

while read -r mode _ _ file; do
    [ "$mode" = 120000 ] || continue
    target=$(readlink "$file")
    if [[ $target == /* ]] || ! inside "$(dirname "$file")" "$target"; then
        report "$file" "$target (symbolic link)"
    fi
done < <(git ls-files -s)

if [ "$found" -ne 0 ]; then
    echo "Keep what the build and the tests need inside the repository."
    exit 1
fi
echo "No file refers to a path outside the repository."
