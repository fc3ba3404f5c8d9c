#include "answers/other_contacts.h"

#include <algorithm>
#include <cstdlib>

namespace tarven {

namespace {

long day_number(const Date& d) {
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

}  // namespace

void OtherContacts::add(const Contact& c) {
    if (c.status != ContactStatus::placed || c.answer.empty() || c.answer_line > 0) return;
    const std::string_view from = c.answer_from;
    if (from != kAnswerField && from != "DARC_DOK" && from != "STATE" && from != "IOTA") return;
    std::vector<Carried>& carried = calls_[c.call];
    // The same answer on the same day is kept once.
    for (const Carried& k : carried) {
        if (k.date == c.date && k.answer == c.answer) return;
    }
    carried.push_back({c.date, c.answer});
}

std::optional<OtherContacts::Found> OtherContacts::find(std::string_view call, const std::optional<Date>& date) const {
    if (calls_.empty()) return std::nullopt;
    const auto it = calls_.find(std::string(call));
    if (it == calls_.end() || it->second.empty()) return std::nullopt;
    // The nearest in date; a contact without a date is the farthest.
    const auto distance = [&date](const Carried& k) -> long {
        if (!date || !k.date) return (!date && !k.date) ? 0 : 1L << 40;
        return std::labs(day_number(*k.date) - day_number(*date));
    };
    const Carried* best = &it->second.front();
    for (const Carried& k : it->second) {
        if (distance(k) < distance(*best)) best = &k;
    }
    return Found{best->answer, best->date};
}

}  // namespace tarven

namespace tarven {

namespace {

// A locator's square or subsquare (its first four or six characters),
// upper-cased; empty for one not of 4, 6 or 8 characters.
std::string subsquare_of(std::string_view locator) {
    while (!locator.empty() && locator.front() == ' ') locator.remove_prefix(1);
    while (!locator.empty() && locator.back() == ' ') locator.remove_suffix(1);
    if (locator.size() != 4 && locator.size() != 6 && locator.size() != 8) return {};
    std::string key(locator.substr(0, 6));
    for (char& ch : key) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return key;
}

// The member state a call's routing names (England, Scotland and Wales as
// one); empty for a call of none.
std::string_view country_of(std::string_view call) {
    CallsignParts parts;
    decompose_pieces(call, parts);
    const Route r = route(parts);
    if (r.kind == Route::Kind::rule) return rule_for(r.rule).country;
    if (r.kind == Route::Kind::direct && r.validity) return r.validity->country;
    return {};
}

}  // namespace

void OtherContacts::note_locator(std::string_view call, std::string_view locator) {
    std::string key = subsquare_of(locator);
    if (key.empty()) return;
    while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    std::string upper_call(call);
    for (char& ch : upper_call) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    Logged& logged = locators_[std::move(key)];
    if (logged.mixed || logged.calls.size() >= kFillerCalls) return;
    if (std::find(logged.calls.begin(), logged.calls.end(), upper_call) != logged.calls.end()) return;
    const std::string_view country = country_of(upper_call);
    if (logged.calls.empty()) logged.country = country;
    else if (country != logged.country) logged.mixed = true;
    logged.calls.push_back(std::move(upper_call));
}

bool OtherContacts::trusted_locator(std::string_view locator) const {
    const auto it = locators_.find(subsquare_of(locator));
    return it == locators_.end() || (!it->second.mixed && it->second.calls.size() < kFillerCalls);
}

}  // namespace tarven
