// The callsign search as pure decisions: the callsign's parts, and the prefix
// routing that says which country rule, direct result or ending a call leads
// to. No screen here: the screens and every other front end act on these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "regions/regions.h"

namespace tarven {

// One part of a callsign: at most two characters, held in place. It reads
// and compares like the text it holds.
class Piece {
public:
    constexpr Piece() = default;
    constexpr Piece(std::string_view text) : size_(text.size() < 2 ? text.size() : 2) {
        for (std::size_t i = 0; i < size_; ++i) text_[i] = text[i];
    }
    constexpr Piece(const char* text) : Piece(std::string_view(text)) {}

    constexpr operator std::string_view() const { return {text_, size_}; }
    constexpr std::string_view view() const { return {text_, size_}; }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr char operator[](std::size_t i) const { return text_[i]; }
    friend constexpr bool operator==(const Piece& a, std::string_view b) {
        if (a.size_ != b.size()) return false;
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (a.text_[i] != b[i]) return false;
        }
        return true;
    }

private:
    char text_[2] = {};
    std::size_t size_ = 0;
};
void PrintTo(const Piece& piece, std::ostream* os);  // for test failure messages

// The typed callsign, upper-cased, and the characters the rules decide on.
// Each part but `call` is one character, or empty when the call is too short.
struct CallsignParts {
    std::string call;
    Piece first;
    Piece second;
    Piece area;    // character 3, or the last one when the call ends in "/x"
    Piece third;   // character 3 as typed
    Piece fourth;
    Piece tail;    // the last two characters (the whole call when shorter)
};

// Splits an upper-cased callsign into its parts.
CallsignParts decompose(std::string_view call);
// The same parts into `parts` but its `call`, which is left as it was: for
// a front end that keeps the call itself (the rules never read it).
void decompose_pieces(std::string_view call, CallsignParts& parts);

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

// Characters after "Z" cannot stand fourth in an Italian call: the search
// warns, and goes on.
bool italian_warning(const CallsignParts& parts);
inline constexpr std::string_view kItalianWarning = "This call seems to be wrong";

// The texts of the endings that say why a call is not placed.
inline constexpr std::string_view kNotEuLine =
    "Sorry, the call you entered does not belong to the European Union";
inline constexpr std::string_view kBadCallsignLine = "This callsign seems to be incorrect. Please Check";

// A calendar date.
struct Date {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Date&) const = default;
};

// A date as "YYYY-MM-DD": into `text`, onto `out`, or as a string (empty
// for no date).
std::string_view date_text(const Date& date, char (&text)[11]);
void append_date_text(std::string& out, const Date& date);
std::string date_text(const Date& date);
std::string date_text(const std::optional<Date>& date);
// The days from 1970-01-01 to `date` (negative before), for the distance
// between two dates.
long day_number(const Date& date);

// A country's validity line and, beside it as data, the first date it names
// and the country it is for. `line` is empty where none is printed.
struct Validity {
    std::string_view line;
    std::string_view country;
    Date from;
};

// The country rules, each entered from the routing by this name.
enum class RuleId : std::uint8_t {
    italy, france, germany, former_gdr, spain, portugal, belgium, netherlands,
    netherlands_pj, netherlands_p4, england, scotland, wales, ireland, denmark,
    finland, sweden, estonia, latvia, lithuania, austria, hungary, slovenia,
    greece, cyprus, malta, romania, bulgaria, poland, czech, slovakia,
};
inline constexpr int kRuleCount = static_cast<int>(RuleId::slovakia) + 1;

// Where the routing sends a call.
struct Route {
    enum class Kind : std::uint8_t {
        rule,     // run `rule`
        direct,   // `region` is the result, after `validity->line` (when not empty)
        give_up,  // print `before`, then offer another search
        not_eu,   // the call belongs to no member state
    };
    Kind kind = Kind::not_eu;
    RuleId rule = RuleId::italy;
    RegionNumber region = kNoRegion;
    const Validity* validity = nullptr;  // direct results
    std::string_view before;             // a line printed before anything else
    bool operator==(const Route&) const = default;
};

// The routing: decided from `first`, `second` and `area` alone.
Route route(const CallsignParts& parts);

}  // namespace tarven
