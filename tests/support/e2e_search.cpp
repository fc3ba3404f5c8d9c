/*
 * Drives one callsign search through a PtySession, waiting for each prompt before typing its
 * answer. start_search brings the program from the main menu into the rule; leave_search then
 * works on the same session, answers the closing question and collects the exit status. A text
 * that does not show in time ends either helper with a failure that quotes the screen.
 */
#include "support/e2e_search.h"

#include <string>

namespace tarven::test {

namespace {

// The farewell plays its tune (silently) before the program ends.
constexpr milliseconds kFarewellTimeout{30000};

::testing::AssertionResult missing(const PtySession& s, std::string_view text) {
    return ::testing::AssertionFailure() << "\"" << text << "\" did not show:\n" << s.screen_text();
}

}  // namespace

::testing::AssertionResult start_search(PtySession& s, std::string_view call, std::string_view opening) {
    if (!s.wait_for_text("Choose an option:")) return missing(s, "Choose an option:");
    s.type("1\r");
    if (!s.wait_for_text("Insert the callsign:", 3)) return missing(s, "Insert the callsign:");
    s.type(std::string(call) + "\r");
    if (!opening.empty() && !s.wait_for_text(opening, 3)) return missing(s, opening);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult leave_search(PtySession& s, int row) {
    if (!s.wait_for_text(kAnotherSearch, row)) return missing(s, kAnotherSearch);
    s.type("n\r");
    if (!s.wait_for_text("Thanks for using TARVEN Tool")) return missing(s, "Thanks for using TARVEN Tool");
    const ExitStatus status = s.wait_exit(kFarewellTimeout);
    // A program ended by a signal, or killed after the 30 seconds, also lands here, because only a
    // normal exit sets exited.
    if (!status.exited) return ::testing::AssertionFailure() << "the program did not exit:\n" << s.screen_text();
    if (status.code != 0) return ::testing::AssertionFailure() << "exit status " << status.code;
    return ::testing::AssertionSuccess();
}

}  // namespace tarven::test
