// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow::testing {

// Whether the tests run under a sanitizer, where a test over a sheet's every row takes many
// times as long and skips itself: the plain build runs it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool UnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(undefined_behavior_sanitizer)
inline constexpr bool UnderSanitizers = true;
#else
inline constexpr bool UnderSanitizers = false;
#endif
#else
inline constexpr bool UnderSanitizers = false;
#endif

} // namespace winnow::testing
