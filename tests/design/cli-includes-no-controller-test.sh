#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The batch tool builds typed requests for the core's services and never drives a dialog's
# controller: no file of src/cli includes one (the screening and import controllers are
# named *Controller.h).
set -euo pipefail
cli=$1
if found=$(grep -rn --include='*.cpp' --include='*.h' -E '#[[:space:]]*include[[:space:]]*"[^"]*Controller\.h"' "$cli"); then
    echo "the batch tool includes a dialog controller:"
    echo "$found"
    exit 1
fi
