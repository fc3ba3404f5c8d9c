// TARVEN_ASAN is defined when the tests are built with AddressSanitizer,
// by GCC or by clang.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARVEN_ASAN)
#define TARVEN_ASAN 1
#endif
