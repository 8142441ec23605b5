// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The nearest-name search lives in the core, where screen files use it too.
#include "app/NearestName.h"

namespace winnow::cli {
using winnow::nearestName;
} // namespace winnow::cli
