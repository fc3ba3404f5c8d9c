// Bands, modes, confirmations and filters of a contact, and what the award
// report keeps per region and per band or mode group.
#include "award/award_views.h"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <unordered_map>

#include "text/text.h"

namespace tarven {

namespace {

// The ADIF bands, in MHz.
constexpr BandRange kBands[] = {
    {"2190m", 0.1357, 0.1378},     {"630m", 0.472, 0.479},     {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},            {"80m", 3.5, 4.0},          {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},             {"30m", 10.1, 10.15},       {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},       {"15m", 21.0, 21.45},       {"12m", 24.890, 24.99},
    {"10m", 28.0, 29.7},           {"8m", 40.0, 45.0},         {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},       {"4m", 70.0, 71.0},         {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},       {"70cm", 420.0, 450.0},     {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},      {"13cm", 2300.0, 2450.0},   {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},       {"3cm", 10000.0, 10500.0},  {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},     {"4mm", 75500.0, 81000.0},  {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0},   {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
};
static_assert(std::size(kBands) < 255, "a band fits its index");

// The ADIF modes and, after each, its submodes.
struct ModeEntry {
    std::string_view mode;
    std::initializer_list<std::string_view> submodes;
};
const ModeEntry kModes[] = {
    {"AM", {}},
    {"ARDOP", {}},
    {"ATV", {}},
    {"CHIP", {"CHIP64", "CHIP128"}},
    {"CLO", {}},
    {"CONTESTI", {}},
    {"CW", {"PCW"}},
    {"DIGITALVOICE", {"C4FM", "DMR", "DSTAR", "FREEDV", "M17"}},
    {"DOMINO", {"DOM-M", "DOM4", "DOM5", "DOM8", "DOM11", "DOM16", "DOM22", "DOM44", "DOM88", "DOMINOEX",
                "DOMINOF"}},
    {"DYNAMIC", {"VARA HF", "VARA SATELLITE", "VARA FM 1200", "VARA FM 9600"}},
    {"FAX", {}},
    {"FM", {}},
    {"FSK441", {}},
    {"FT8", {}},
    {"HELL", {"FMHELL", "FSKHELL", "HELL80", "HELLX5", "HELLX9", "HFSK", "PSKHELL", "SLOWHELL"}},
    {"ISCAT", {"ISCAT-A", "ISCAT-B"}},
    {"JT4", {"JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G"}},
    {"JT6M", {}},
    {"JT9", {"JT9-1", "JT9-2", "JT9-5", "JT9-10", "JT9-30", "JT9A", "JT9B", "JT9C", "JT9D", "JT9E", "JT9E FAST",
             "JT9F", "JT9F FAST", "JT9G", "JT9G FAST", "JT9H", "JT9H FAST"}},
    {"JT44", {}},
    {"JT65", {"JT65A", "JT65B", "JT65B2", "JT65C", "JT65C2"}},
    {"MFSK", {"FSQCALL", "FST4", "FST4W", "FT4", "JS8", "JTMS", "MFSK4", "MFSK8", "MFSK11", "MFSK16", "MFSK22",
              "MFSK31", "MFSK32", "MFSK64", "MFSK64L", "MFSK128", "MFSK128L", "Q65"}},
    {"MSK144", {}},
    {"MT63", {}},
    {"OLIVIA", {"OLIVIA 4/125", "OLIVIA 4/250", "OLIVIA 8/250", "OLIVIA 8/500", "OLIVIA 16/500",
                "OLIVIA 16/1000", "OLIVIA 32/1000"}},
    {"OPERA", {"OPERA-BEACON", "OPERA-QSO"}},
    {"PAC", {"PAC2", "PAC3", "PAC4"}},
    {"PAX", {"PAX2"}},
    {"PKT", {}},
    {"PSK", {"8PSK125", "8PSK125F", "8PSK125FL", "8PSK250", "8PSK250F", "8PSK250FL", "8PSK500", "8PSK500F",
             "8PSK1000", "8PSK1000F", "8PSK1200F", "FSK31", "PSK10", "PSK31", "PSK63", "PSK63F", "PSK63RC4",
             "PSK63RC5", "PSK63RC10", "PSK63RC20", "PSK63RC32", "PSK125", "PSK125C12", "PSK125R", "PSK125RC10",
             "PSK125RC12", "PSK125RC16", "PSK125RC4", "PSK125RC5", "PSK250", "PSK250C6", "PSK250R", "PSK250RC2",
             "PSK250RC3", "PSK250RC5", "PSK250RC6", "PSK250RC7", "PSK500", "PSK500C2", "PSK500C4", "PSK500R",
             "PSK500RC2", "PSK500RC3", "PSK500RC4", "PSK800C2", "PSK800RC2", "PSK1000", "PSK1000C2", "PSK1000R",
             "PSK1000RC2", "PSKAM10", "PSKAM31", "PSKAM50", "PSKFEC31", "QPSK31", "QPSK63", "QPSK125",
             "QPSK250", "QPSK500", "SIM31"}},
    {"PSK2K", {}},
    {"Q15", {}},
    {"QRA64", {"QRA64A", "QRA64B", "QRA64C", "QRA64D", "QRA64E"}},
    {"ROS", {"ROS-EME", "ROS-HF", "ROS-MF"}},
    {"RTTY", {"ASCI"}},
    {"RTTYM", {}},
    {"SSB", {"LSB", "USB"}},
    {"SSTV", {}},
    {"T10", {}},
    {"THOR", {"THOR-M", "THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22", "THOR25X4", "THOR50X1",
              "THOR50X2", "THOR100"}},
    {"THRB", {"THRBX", "THRBX1", "THRBX2", "THRBX4", "THROB1", "THROB2", "THROB4"}},
    {"TOR", {"AMTORFEC", "GTOR", "NAVTEX", "SITORB"}},
    {"V4", {}},
    {"VOI", {}},
    {"WINMOR", {}},
    {"WSPR", {}},
};

struct ModeName {
    std::string_view mode;
    bool submode;
};

// Every mode and submode by its name in capitals. The modes older logs
// hold that are submodes now (PSK31, DSTAR) read as their mode.
const std::unordered_map<std::string_view, ModeName>& mode_names() {
    static const std::unordered_map<std::string_view, ModeName> names = [] {
        std::unordered_map<std::string_view, ModeName> m;
        for (const ModeEntry& e : kModes) m[e.mode] = {e.mode, false};
        for (const ModeEntry& e : kModes)
            for (std::string_view sub : e.submodes) m.try_emplace(sub, ModeName{e.mode, true});
        return m;
    }();
    return names;
}

// `text` in capitals into `buffer`; empty when it does not fit.
std::string_view capitals(std::string_view text, char (&buffer)[32]) {
    text = trim_space(text);
    if (text.size() > sizeof buffer) return {};
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = upper(text[i]);
    return {buffer, text.size()};
}

const ModeName* find_mode(std::string_view text) {
    char buffer[32];
    const std::string_view key = capitals(text, buffer);
    if (key.empty()) return nullptr;
    const auto& names = mode_names();
    const auto found = names.find(key);
    return found == names.end() ? nullptr : &found->second;
}

std::optional<std::string_view> value_of(const AdifSegment& record, std::string_view name) {
    const AdifField* f = record.field(name);
    if (f == nullptr) return std::nullopt;
    const std::string_view v = trim_space(f->value);
    if (v.empty()) return std::nullopt;
    return v;
}

bool says_yes_or_verified(const AdifSegment& record, std::string_view name) {
    const auto v = value_of(record, name);
    return v && v->size() == 1 && (upper((*v)[0]) == 'Y' || upper((*v)[0]) == 'V');
}

constexpr std::string_view kConfirmationNames[] = {"qsl", "lotw", "eqsl", "dcl"};
constexpr std::string_view kConfirmationFields[] = {"QSL_RCVD", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD", "DCL_QSL_RCVD"};

// The items of a comma-separated list, without blanks; false when one is empty.
bool items_of(std::string_view list, std::vector<std::string_view>& items) {
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = trim_blanks(list.substr(0, comma));
        if (item.empty()) return false;
        items.push_back(item);
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

// TIME_ON as six digits; empty when it is not HHMM or HHMMSS.
std::string time_of(const AdifSegment& record) {
    const auto v = value_of(record, "TIME_ON");
    if (!v || (v->size() != 4 && v->size() != 6) || !std::all_of(v->begin(), v->end(), is_digit)) return {};
    std::string t(*v);
    if (t.size() == 4) t += "00";
    return t;
}

std::optional<Date> date_of(const AdifSegment& record) {
    const auto v = value_of(record, "QSO_DATE");
    return v ? read_adif_date(*v) : std::nullopt;
}

}  // namespace

// ---- Bands -----------------------------------------------------------------

std::span<const BandRange> adif_bands() { return kBands; }

std::string_view band_name(BandIndex band) { return band < std::size(kBands) ? kBands[band].name : ""; }

std::optional<BandIndex> band_named(std::string_view text) {
    text = trim_space(text);
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (same_letters(text, kBands[i].name)) return static_cast<BandIndex>(i);
    return std::nullopt;
}

std::optional<BandIndex> band_of_frequency(std::string_view mhz) {
    mhz = trim_space(mhz);
    double f = 0;
    const auto [end, error] = std::from_chars(mhz.data(), mhz.data() + mhz.size(), f, std::chars_format::fixed);
    if (error != std::errc() || end != mhz.data() + mhz.size()) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (f >= kBands[i].low && f <= kBands[i].high) return static_cast<BandIndex>(i);
    return std::nullopt;
}

std::optional<BandIndex> band_of(const AdifSegment& record) {
    if (const auto band = value_of(record, "BAND"))
        if (const auto named = band_named(*band)) return named;
    if (const auto freq = value_of(record, "FREQ")) return band_of_frequency(*freq);
    return std::nullopt;
}

// ---- Modes -----------------------------------------------------------------

std::string_view mode_group_name(ModeGroup group) {
    switch (group) {
    case ModeGroup::cw: return "cw";
    case ModeGroup::phone: return "phone";
    case ModeGroup::digital: break;
    }
    return "digital";
}

ModeGroup group_of_mode(std::string_view mode) {
    if (mode == "CW") return ModeGroup::cw;
    if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE") return ModeGroup::phone;
    return ModeGroup::digital;
}

std::optional<std::string_view> adif_mode_named(std::string_view text) {
    const ModeName* m = find_mode(text);
    if (m == nullptr) return std::nullopt;
    return m->mode;
}

bool is_adif_submode(std::string_view text) {
    const ModeName* m = find_mode(text);
    return m != nullptr && m->submode;
}

std::optional<ModeOf> mode_of(const AdifSegment& record) {
    const auto mode = value_of(record, "MODE");
    if (mode) {
        if (const ModeName* m = find_mode(*mode)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    if (const auto sub = value_of(record, "SUBMODE")) {
        if (const ModeName* m = find_mode(*sub)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    if (mode) return ModeOf{*mode, ModeGroup::digital};
    return std::nullopt;
}

// ---- Confirmations ---------------------------------------------------------

std::vector<std::string_view> confirmation_names(ConfirmKinds kinds) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < std::size(kConfirmationNames); ++i)
        if (kinds & (1u << i)) names.push_back(kConfirmationNames[i]);
    return names;
}

ConfirmKinds confirmations_of(const AdifSegment& record) {
    ConfirmKinds kinds = 0;
    for (std::size_t i = 0; i < std::size(kConfirmationFields); ++i)
        if (says_yes_or_verified(record, kConfirmationFields[i])) kinds |= static_cast<ConfirmKinds>(1u << i);
    return kinds;
}

// ---- Filters ---------------------------------------------------------------

std::string_view left_out_name(LeftOut why) {
    switch (why) {
    case LeftOut::kept: return "kept";
    case LeftOut::no_band: return "no_band";
    case LeftOut::other_band: return "other_band";
    case LeftOut::no_mode: return "no_mode";
    case LeftOut::other_mode: return "other_mode";
    case LeftOut::no_date: return "no_date";
    case LeftOut::outside_dates: break;
    }
    return "outside_dates";
}

std::string_view left_out_text(LeftOut why) {
    switch (why) {
    case LeftOut::kept: return "kept";
    case LeftOut::no_band: return "without BAND or FREQ";
    case LeftOut::other_band: return "on another band";
    case LeftOut::no_mode: return "without MODE";
    case LeftOut::other_mode: return "in another mode";
    case LeftOut::no_date: return "without QSO_DATE";
    case LeftOut::outside_dates: break;
    }
    return "outside the dates";
}

LeftOut check(const ContactFilter& filter, const AdifSegment& record) {
    if (!filter.bands.empty()) {
        const auto band = band_of(record);
        if (!band) return LeftOut::no_band;
        if (std::find(filter.bands.begin(), filter.bands.end(), *band) == filter.bands.end())
            return LeftOut::other_band;
    }
    if (!filter.modes.empty() || filter.groups != 0) {
        const auto mode = mode_of(record);
        if (!mode) return LeftOut::no_mode;
        const bool in_group = (filter.groups & (1u << static_cast<unsigned>(mode->group))) != 0;
        if (!in_group && std::find(filter.modes.begin(), filter.modes.end(), mode->mode) == filter.modes.end())
            return LeftOut::other_mode;
    }
    if (filter.since || filter.until) {
        const auto date = date_of(record);
        if (!date) return LeftOut::no_date;
        if ((filter.since && *date < *filter.since) || (filter.until && *date > *filter.until))
            return LeftOut::outside_dates;
    }
    return LeftOut::kept;
}

bool parse_band_list(std::string_view list, ContactFilter& filter, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty band in '" + std::string(list) + "'";
        return false;
    }
    for (std::string_view item : items) {
        const auto band = band_named(item);
        if (!band) {
            error = "unknown band '" + std::string(item) + "' (bands as ADIF writes them: 160m, 20m, 70cm, ...)";
            return false;
        }
        if (std::find(filter.bands.begin(), filter.bands.end(), *band) == filter.bands.end())
            filter.bands.push_back(*band);
    }
    return true;
}

bool parse_mode_list(std::string_view list, ContactFilter& filter, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty mode in '" + std::string(list) + "'";
        return false;
    }
    for (std::string_view item : items) {
        bool group = false;
        for (ModeGroup g : {ModeGroup::cw, ModeGroup::phone, ModeGroup::digital}) {
            if (same_letters(item, mode_group_name(g))) {
                filter.groups |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(g));
                group = true;
            }
        }
        if (group) continue;
        const ModeName* m = find_mode(item);
        if (m == nullptr) {
            error = "unknown mode '" + std::string(item) + "' (an ADIF mode, or cw, phone or digital)";
            return false;
        }
        if (m->submode) {
            error = std::string(item);
            error += " is a submode of ";
            error += m->mode;
            error += ": give the mode";
            return false;
        }
        if (std::find(filter.modes.begin(), filter.modes.end(), m->mode) == filter.modes.end())
            filter.modes.push_back(m->mode);
    }
    return true;
}

bool parse_confirmations(std::string_view list, ConfirmKinds& kinds, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty confirmation in '" + std::string(list) + "'";
        return false;
    }
    kinds = 0;
    for (std::string_view item : items) {
        std::size_t i = 0;
        while (i < std::size(kConfirmationNames) && !same_letters(item, kConfirmationNames[i])) ++i;
        if (i == std::size(kConfirmationNames)) {
            error = "unknown confirmation '" + std::string(item) + "' (qsl, lotw, eqsl or dcl)";
            return false;
        }
        kinds |= static_cast<ConfirmKinds>(1u << i);
    }
    return true;
}

std::optional<Date> parse_day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string digits;
    digits.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
    return read_adif_date(digits);
}

// ---- What the report keeps per region ---------------------------------------

bool earlier(const ContactSeen& a, const ContactSeen& b) {
    if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
    if (a.date && *a.date != *b.date) return *a.date < *b.date;
    if (a.time.empty() != b.time.empty()) return !a.time.empty();
    if (a.time != b.time) return a.time < b.time;
    return a.order < b.order;
}

std::string time_text(const ContactSeen& c) {
    if (c.time.size() != 6) return {};
    std::string t;
    t.append(c.time, 0, 2).append(1, ':').append(c.time, 2, 2);
    if (c.time.compare(4, 2, "00") != 0) t.append(1, ':').append(c.time, 4, 2);
    return t;
}

AwardViews::AwardViews(ViewOptions options) : options_(std::move(options)) {
    if (options_.by != ViewBy::none) cells_.assign((kRegionCount + 1) * column_count(), RegionState::missing);
}

std::size_t AwardViews::column_count() const {
    switch (options_.by) {
    case ViewBy::band: return std::size(kBands);
    case ViewBy::mode: return kModeGroups;
    case ViewBy::none: break;
    }
    return 0;
}

bool AwardViews::admit(const AdifSegment& record) {
    ++seen_;
    if (!options_.filter.active()) return true;
    const LeftOut why = check(options_.filter, record);
    if (why == LeftOut::kept) return true;
    ++left_out_[static_cast<std::size_t>(why)];
    return false;
}

std::size_t AwardViews::left_out() const {
    std::size_t n = 0;
    for (std::size_t i = 1; i < kLeftOutReasons; ++i) n += left_out_[i];
    return n;
}

bool AwardViews::add_placed(const Contact& contact, const AdifSegment& record) {
    const auto r = static_cast<std::size_t>(contact.region);
    const ConfirmKinds by = confirmations_of(record) & options_.confirmed_by;
    RegionDetail& d = details_[r];
    const bool was_confirmed = d.confirmed_by != 0;
    d.confirmed_by |= by;

    // Read the rest only when the contact is kept somewhere.
    const std::optional<Date> date = contact.date;
    std::string time = time_of(record);
    const auto before = [&](const std::optional<ContactSeen>& than) {
        if (!than) return true;
        if (date.has_value() != than->date.has_value()) return date.has_value();
        if (date && *date != *than->date) return *date < *than->date;
        if (time.empty() != than->time.empty()) return !time.empty();
        return time < than->time;  // equal: the one met first stays
    };
    const bool first = before(d.first);
    const bool first_confirmed = by != 0 && before(d.first_confirmed);
    const bool wanted = options_.qsl_wanted && d.confirmed_by == 0;
    const std::optional<BandIndex> band =
        first || first_confirmed || wanted || options_.by == ViewBy::band ? band_of(record) : std::nullopt;
    std::optional<ModeOf> mode;
    if (first || first_confirmed || wanted || options_.by == ViewBy::mode) mode = mode_of(record);

    if (first || first_confirmed || wanted) {
        ContactSeen seen;
        append_utf8_or_replacement(seen.call, printable(contact.call));
        seen.date = date;
        seen.time = std::move(time);
        seen.band = band;
        if (mode) append_utf8_or_replacement(seen.mode, printable(mode->mode));
        seen.confirmed_by = by;
        const auto sent = value_of(record, "QSL_SENT");
        seen.qsl_sent = sent && sent->size() == 1 && upper((*sent)[0]) == 'Y';
        seen.order = seen_;
        if (wanted) waiting_[r].push_back(seen);
        if (first_confirmed) d.first_confirmed = seen;
        if (first) d.first = std::move(seen);
    }
    if (!was_confirmed && d.confirmed_by != 0) {
        // Confirmed now: its contacts need no card any more.
        waiting_[r].clear();
        waiting_[r].shrink_to_fit();
    }

    if (options_.by != ViewBy::none) {
        std::optional<std::size_t> column;
        if (options_.by == ViewBy::band && band) column = *band;
        if (options_.by == ViewBy::mode && mode) column = static_cast<std::size_t>(mode->group);
        if (!column) {
            ++without_column_;
        } else {
            RegionState& cell = cells_[r * column_count() + *column];
            if (by != 0) cell = RegionState::confirmed;
            else if (cell == RegionState::missing) cell = RegionState::worked;
        }
    }
    return by != 0;
}

std::vector<ViewColumn> AwardViews::columns() const {
    std::vector<ViewColumn> out;
    const std::size_t count = column_count();
    for (std::size_t j = 0; j < count; ++j) {
        ViewColumn c;
        c.index = j;
        c.name = options_.by == ViewBy::band ? kBands[j].name : mode_group_name(static_cast<ModeGroup>(j));
        for (std::size_t r = 1; r <= kRegionCount; ++r) {
            const RegionState s = cells_[r * count + j];
            c.worked += s != RegionState::missing;
            c.confirmed += s == RegionState::confirmed;
        }
        // A column for each band or group the log holds.
        if (c.worked > 0) out.push_back(c);
    }
    return out;
}

RegionState AwardViews::cell(RegionNumber n, std::size_t column_index) const {
    const std::size_t count = column_count();
    if (column_index >= count) return RegionState::missing;
    return cells_[static_cast<std::size_t>(n) * count + column_index];
}

std::vector<ContactSeen> AwardViews::waiting(RegionNumber n) const {
    std::vector<ContactSeen> out = waiting_[static_cast<std::size_t>(n)];
    std::sort(out.begin(), out.end(), earlier);
    return out;
}

}  // namespace tarven
