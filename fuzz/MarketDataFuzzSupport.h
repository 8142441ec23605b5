#pragma once

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"

#include <cstddef>
#include <cstdint>

namespace winnow::fuzzing {

// A user who sees nothing and answers no.
class SilentNoUserInteraction : public SilentUserInteraction {
public:
    SilentNoUserInteraction()
        : SilentUserInteraction(false) {}
};

// Stops the run when an expectation about the reader's results fails.
inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace winnow::fuzzing
