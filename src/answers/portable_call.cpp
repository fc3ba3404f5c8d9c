#include "answers/portable_call.h"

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

// A Greek call of area 2 signed /A is Mount Athos by its rule: the /A is
// read, not a marker.
bool athos_reads_the_a(std::string_view call_with_a) {
    CallsignParts parts;
    decompose_pieces(call_with_a, parts);
    const Route to = route(parts);
    return to.kind == Route::Kind::rule && to.rule == RuleId::greece && parts.third == "2";
}

}  // namespace

HomeCall home_call(std::string_view upper_call) {
    HomeCall out{upper_call, HomeCall::Marker::none, {}};
    std::string_view call = upper_call;
    while (const Marker* m = trailing_marker(call)) {
        if (m->text == "/A" && athos_reads_the_a(call)) break;
        call.remove_suffix(m->text.size());
        // At sea or in the air outweighs a portable marker beside it.
        if (out.marker != HomeCall::Marker::at_sea_or_air) out.marker = m->kind;
    }
    out.call = call;
    out.stripped = upper_call.substr(call.size());
    return out;
}

bool is_special_event(const CallsignParts& parts) {
    return !parts.third.empty() && !parts.fourth.empty() && is_digit(parts.third[0]) && is_digit(parts.fourth[0]);
}

}  // namespace tarven
