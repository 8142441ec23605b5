#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line check and the script that adds the line, on a small checkout of their own:
# the check names each file without the line in its place and passes once the add script has
# run; the add script puts the line first in C++ files and after a shebang in scripts, keeps
# a script executable, leaves test data alone, and changes nothing when run again.
set -euo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q .
mkdir -p src/core tests/data scripts cmake
printf '#pragma once\n\nint f();\n' > src/core/Plain.h
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint f() { return 1; }\n' > src/core/Done.cpp
printf '#include "Plain.h"\n// SPDX-License-Identifier: GPL-3.0-or-later\n' > src/core/Late.cpp
printf '#!/usr/bin/env bash\necho run\n' > scripts/run.sh
chmod +x scripts/run.sh
printf 'project(P)\n' > CMakeLists.txt
printf 'set(X 1)\n' > cmake/Part.cmake
printf 'data, not a source\n' > tests/data/Sample.h
git add -A

expect_missing() {
    local output=$1
    shift
    for file in "$@"; do
        grep -qx "no SPDX line: $file" <<< "$output" || { echo "not reported: $file"; exit 1; }
    done
}

if output=$("$scripts/check-spdx-headers.sh" "$work"); then
    echo "a checkout without licence lines passed: $output"
    exit 1
fi
expect_missing "$output" src/core/Plain.h src/core/Late.cpp scripts/run.sh CMakeLists.txt \
    cmake/Part.cmake
if grep -q 'Done.cpp\|tests/data' <<< "$output"; then
    echo "a file that has the line, or test data, was reported: $output"
    exit 1
fi

"$scripts/add-spdx-headers.sh" "$work" > /dev/null
"$scripts/check-spdx-headers.sh" "$work" > /dev/null
[ "$(head -n 1 src/core/Plain.h)" = "// SPDX-License-Identifier: GPL-3.0-or-later" ]
[ "$(sed -n 2p src/core/Plain.h)" = "#pragma once" ]
[ "$(head -n 1 scripts/run.sh)" = "#!/usr/bin/env bash" ]
[ "$(sed -n 2p scripts/run.sh)" = "# SPDX-License-Identifier: GPL-3.0-or-later" ]
[ -x scripts/run.sh ]
[ "$(head -n 1 CMakeLists.txt)" = "# SPDX-License-Identifier: GPL-3.0-or-later" ]
[ "$(cat tests/data/Sample.h)" = "data, not a source" ]

before=$(git ls-files -z | xargs -0 sha256sum)
"$scripts/add-spdx-headers.sh" "$work" > /dev/null
[ "$(git ls-files -z | xargs -0 sha256sum)" = "$before" ] || { echo "a second run changed files"; exit 1; }
