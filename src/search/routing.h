// Prefix routing: which country rule, direct result or ending a callsign
// leads to, decided from its first characters alone.
#pragma once

#include <string_view>

#include "app/session.h"
#include "search/search.h"

namespace tarven {

struct Destination {
    enum class Kind : std::uint8_t {
        rule,     // enter `rule`
        direct,   // `region` is the result; `validity` (may be empty) precedes it
        give_up,  // nothing placed: ask_another_search
        reject,   // reject_not_eu
    };
    Kind kind = Kind::reject;
    Screen rule = nullptr;
    RegionNumber region = 0;
    std::string_view validity;  // a direct result's validity line
    std::string_view before;    // a line printed before anything else
};

// The routing as a pure decision.
Destination route(const CallsignParts& parts);

// The screen that acts on the decision.
Next prefix_routing(Session& session);

}  // namespace tarven
