// The callsign search: intake and decomposition, prefix routing, and the four
// endings every search closes with.
#pragma once

#include <string>
#include <string_view>

namespace tarven {

struct Session;
struct Next;

// The typed callsign, upper-cased, and the characters the rules decide on.
// Each field but `call` is one character, or empty when the call is too short.
struct CallsignParts {
    std::string call;
    std::string first;
    std::string second;
    std::string area;    // character 3, or the last one when the call ends in "/x"
    std::string third;   // character 3 as typed
    std::string fourth;
    std::string tail;    // the last two characters (the whole call when shorter)
};

// Splits an upper-cased callsign into its parts.
CallsignParts decompose(std::string_view call);

// The character code of a one-character field, or -1 when it is empty. A
// range test on a missing character therefore never succeeds.
inline int code_of(std::string_view field) {
    return field.empty() ? -1 : static_cast<unsigned char>(field[0]);
}
// True when the field's character code lies in low..high.
inline bool code_in(std::string_view field, int low, int high) {
    const int c = code_of(field);
    return c >= low && c <= high;
}

// "Euro-Region Search": reads the callsign and hands it to the routing.
Next region_search(Session& session);

// The endings.
Next show_result(Session& session);         // result line, then ask_another_search
Next ask_another_search(Session& session);  // "Another Search? (y/n): "
Next reject_not_eu(Session& session);       // not a member state; try again?
Next warn_bad_callsign(Session& session);   // clear screen, warning, any key

}  // namespace tarven
