// A search in the real program on a pseudo-terminal: from the main menu to
// the rule's first question, and from the closing question to the end.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "support/pty_harness.h"

namespace tarven::test {

// The PC colours of a search: its lines in yellow, the result in light cyan.
inline constexpr int kYellow = 14;
inline constexpr int kLightCyan = 11;

// The question that ends every search.
inline constexpr std::string_view kAnotherSearch = "Another Search? (y/n):";

// Chooses the search on the main menu and types `call` at the callsign
// prompt; when `opening` is given, waits for it on row 3 too. Fails with the
// screen when something does not show.
::testing::AssertionResult start_search(PtySession& s, std::string_view call, std::string_view opening = {});

// Answers "n" to the closing question (on `row`; 0: any row) and waits for
// the farewell; succeeds when the program then ends with exit status 0.
::testing::AssertionResult leave_search(PtySession& s, int row = 0);

}  // namespace tarven::test
