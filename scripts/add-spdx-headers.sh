#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the line `SPDX-License-Identifier: GPL-3.0-or-later` into every source file, script
# and CMake file of the checkout (the current one, or the git checkout given as the argument)
# that lacks it: as the first line of a C++ file (before its `#pragma once`), and as the first
# line of a script or CMake file, or the second after its shebang. A file that has the line
# is left as it is, so running the script again changes nothing. A file whose licence line
# names another licence is reported and left alone.
set -euo pipefail
source "$(dirname "$0")/spdx-files.sh"
cd "${1:-$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)}"
added=0
status=0
while read -r style file; do
    [ -f "$file" ] || continue
    spdx_has_line "$style" "$file" && continue
    position=$(spdx_position "$file")
    if sed -n "${position}p" "$file" | grep -q 'SPDX-License-Identifier:'; then
        echo "another licence line: $file"
        status=1
        continue
    fi
    line=$(spdx_line "$style")
    temporary=$(mktemp "$file.XXXXXX")
    {
        [ "$position" = 2 ] && head -n 1 "$file"
        printf '%s\n' "$line"
        tail -n "+$position" "$file"
    } > "$temporary"
    chmod --reference="$file" "$temporary"
    mv "$temporary" "$file"
    added=$((added + 1))
done < <(spdx_files)
echo "Added the SPDX line to $added files."
exit $status
