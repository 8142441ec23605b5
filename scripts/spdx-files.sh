#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the files of the git checkout in the current directory that carry the licence's SPDX
# line, each as "STYLE PATH": "cpp" for the C++ sources and headers of src/, tests/, bench/
# and fuzz/ (and the header template under cmake/), whose first line is
# `// SPDX-License-Identifier: ...`, and "hash" for the scripts, CMake files and the
# Makefile, whose first line (after a shebang) is `# SPDX-License-Identifier: ...`. The test
# data and the fuzzers' seed inputs are data, not sources, and are left out. Sourced by
# add-spdx-headers.sh and check-spdx-headers.sh, so both see the same files.
spdx_files() {
    git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
        'fuzz/*.cpp' 'fuzz/*.h' 'cmake/*.h.in' |
        grep -vE '^(tests/data|fuzz/corpus)/' | sed 's/^/cpp /'
    git ls-files -- '*.sh' '*.bash' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' 'Makefile' \
        '.ci/run' |
        grep -vE '^(tests/data|fuzz/corpus)/' | sed 's/^/hash /'
}

SpdxLicence="GPL-3.0-or-later"

# The line a file of STYLE begins with (after a shebang).
spdx_line() {
    case $1 in
        cpp) echo "// SPDX-License-Identifier: $SpdxLicence" ;;
        hash) echo "# SPDX-License-Identifier: $SpdxLicence" ;;
    esac
}

# The line of FILE where its SPDX line belongs: the second after a shebang, else the first.
spdx_position() {
    if head -c 2 "$1" | grep -q '^#!'; then echo 2; else echo 1; fi
}

# Whether FILE of STYLE has its SPDX line in its place.
spdx_has_line() {
    local style=$1 file=$2
    [ "$(sed -n "$(spdx_position "$file")p" "$file")" = "$(spdx_line "$style")" ]
}
