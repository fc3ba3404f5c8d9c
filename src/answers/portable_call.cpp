#include "answers/portable_call.h"

#include "rules/rules.h"
#include "text/text.h"

namespace tarven {

namespace {

struct Marker {
    std::string_view text;
    HomeCall::Marker kind;
};

// Longest first where one ends another (/QRPP before /QRP and /P, /MM
// before /M, /AM before /M).
constexpr Marker kMarkers[] = {
    {"/QRPP", HomeCall::Marker::portable},      {"/QRP", HomeCall::Marker::portable},
    {"/MM", HomeCall::Marker::at_sea_or_air},   {"/AM", HomeCall::Marker::at_sea_or_air},
    {"/LH", HomeCall::Marker::portable},        {"/P", HomeCall::Marker::portable},
    {"/M", HomeCall::Marker::portable},         {"/A", HomeCall::Marker::portable},
};

const Marker* trailing_marker(std::string_view call) {
    for (const Marker& m : kMarkers) {
        if (call.size() > m.text.size() && call.ends_with(m.text)) return &m;
    }
    return nullptr;
}

bool some_rule_keeps(std::string_view marker) {
    for (int id = 0; id < kRuleCount; ++id) {
        if (rule_for(static_cast<RuleId>(id)).kept_marker.marker == marker) return true;
    }
    return false;
}

// True when the rule `call` is sent to reads its trailing `marker` as part
// of the call (Mount Athos' /A), not as how the station operates.
bool kept_by_its_rule(std::string_view call, std::string_view marker) {
    if (!some_rule_keeps(marker)) return false;
    CallsignParts parts;
    decompose_pieces(call, parts);
    const Route to = route(parts);
    if (to.kind != Route::Kind::rule) return false;
    const KeptMarker& kept = rule_for(to.rule).kept_marker;
    return kept.marker == marker && kept.keeps(parts);
}

}  // namespace

HomeCall home_call(std::string_view upper_call) {
    HomeCall out{upper_call, HomeCall::Marker::none, {}};
    std::string_view call = upper_call;
    while (const Marker* m = trailing_marker(call)) {
        if (kept_by_its_rule(call, m->text)) break;
        call.remove_suffix(m->text.size());
        // At sea or in the air outweighs a portable marker beside it.
        if (out.marker != HomeCall::Marker::at_sea_or_air) out.marker = m->kind;
    }
    out.call = call;
    out.stripped = upper_call.substr(call.size());
    return out;
}

bool is_special_event(const CallsignParts& parts) {
    // Poland's HF prefix: HF0 is its Antarctic station, every other one a special event.
    if (parts.first == "H" && parts.second == "F" && !parts.third.empty() && parts.third[0] != '0') return true;
    return !parts.third.empty() && !parts.fourth.empty() && is_digit(parts.third[0]) && is_digit(parts.fourth[0]);
}

}  // namespace tarven
