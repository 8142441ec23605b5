// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/FileStamp.h"

struct stat;

namespace winnow {

// The stamp of a file whose status is at hand (from fstat on an open descriptor).
FileStamp stampOfStatus(const struct stat &status);

} // namespace winnow
