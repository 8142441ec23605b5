#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming each, when a source file, script or CMake file of the checkout (the current
# one, or the git checkout given as the argument) lacks the line
# `SPDX-License-Identifier: GPL-3.0-or-later` in its place: the first line, or the second
# after a shebang. scripts/add-spdx-headers.sh writes the missing lines.
set -euo pipefail
source "$(dirname "$0")/spdx-files.sh"
cd "${1:-$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)}"
missing=0
while read -r style file; do
    [ -f "$file" ] || continue
    if ! spdx_has_line "$style" "$file"; then
        echo "no SPDX line: $file"
        missing=$((missing + 1))
    fi
done < <(spdx_files)
if [ "$missing" -gt 0 ]; then
    echo "$missing files lack the line \"$(spdx_line cpp)\" (or \"$(spdx_line hash)\");" \
        "scripts/add-spdx-headers.sh adds it."
    exit 1
fi
echo "Every source file names its licence."
