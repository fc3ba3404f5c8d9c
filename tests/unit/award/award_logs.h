// Logs for the award's tests: records written from their fields, and read
// back as the report reads them.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "answers/annotate.h"
#include "award/report.h"

namespace tarven::test {

inline std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value) + " ";
}

// A record of fields given as name, value, name, value ...
inline std::string fields_record(std::initializer_list<std::string_view> fields) {
    std::string r;
    for (auto it = fields.begin(); it != fields.end(); it += 2) r += f(*it, *(it + 1));
    return r + "<EOR>\n";
}

// A record of a call, with an answer and a date when given.
inline std::string call_record(std::string_view call, std::string_view answer = {}, std::string_view date = {}) {
    std::string r = f("CALL", call);
    if (!answer.empty()) r += f("APP_TARVEN_ANSWER", answer);
    if (!date.empty()) r += f("QSO_DATE", date);
    return r + "<EOR>\n";
}

using EachContact = std::function<void(const ContactFields&, const Contact&)>;

// Calls `each` with every contact of `log` and its record's fields, as the
// report sees them.
inline void each_contact(const std::string& log, const EachContact& each) {
    struct Visitor final : LogVisitor {
        const EachContact& each;
        explicit Visitor(const EachContact& e) : each(e) {}
        void judged(const AdifSegment&, const AdifSegment& r, const Contact& c) override { each(contact_fields(r), c); }
    } visitor(each);
    MemorySource in(log);
    walk_log(in, visitor, [](const LogNotice&) {}, AdifReader::kMaxRecord);
}

inline AwardReport report_of(const std::string& log, ViewOptions options = {}) {
    AwardReport report(std::move(options));
    MemorySource in(log);
    tally_log(in, report, [](const LogNotice&) {});
    return report;
}

// A contact placed by hand in region `n`, confirmed by QSL or not; dated
// when `date` is given.
inline Contact placed_contact(RegionNumber n, std::string call, bool confirmed, std::optional<Date> date = {}) {
    Contact c;
    c.status = ContactStatus::placed;
    c.region = n;
    c.call = std::move(call);
    c.confirmed = confirmed;
    c.confirmed_by = confirmed ? kByQsl : 0;
    c.date = date;
    return c;
}

// A contact waiting for the answer to `question`, asked for `country`
// (both kept as views: they must outlive the report).
inline Contact waiting_contact(std::string call, std::string_view country, std::string_view question) {
    Contact c;
    c.status = ContactStatus::needs_answer;
    c.call = std::move(call);
    c.resolution.status = Status::needs_answer;
    c.resolution.country = country;
    c.resolution.question = Question{question};
    return c;
}

// Every state somewhere in every block: region n is missing, worked or
// confirmed as n % 3 is 0, 1 or 2, on 40m when odd, else on 20m.
inline AwardReport mixed_report(ViewOptions options = {}) {
    AwardReport report(std::move(options));
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        if (n % 3 == 0) continue;
        ContactFields fields;
        fields.band = n % 2 ? "40m" : "20m";
        report.add(placed_contact(n, "OE1ABC", n % 3 == 2), fields);
    }
    return report;
}

inline std::string band_text(std::optional<BandIndex> band) {
    return band ? std::string(band_name(*band)) : "none";
}

}  // namespace tarven::test
