// The report as JSON, and the QSL-wanted list.
#include "award/report.h"

#include "award/counted.h"
#include "award/json_writing.h"
#include "award/shown.h"
#include "text/cp850.h"
#include "text/text.h"

namespace tarven {

namespace {

// Writes the key and its array into the object the caller has open, keeping the order of the
// calls. Each call goes through append_utf8_or_replacement first, since a call in these lists may
// hold bytes that are not UTF-8 and JSON text must be.
void write_calls(JsonWriter& w, const std::vector<std::string>& calls) {
    write_key(w, "calls");
    w.StartArray();
    std::string text;
    for (const std::string& call : calls) {
        // The one string is reused for every call, so without the clear each entry would also
        // carry the calls before it.
        text.clear();
        append_utf8_or_replacement(text, call);
        write_string(w, text);
    }
    w.EndArray();
}

// An empty list still gives the key with an empty array, so a reader need not test for the key.
// The names are views: the strings behind them must outlive this call.
void write_names(JsonWriter& w, std::string_view key, const std::vector<std::string_view>& names) {
    write_key(w, key);
    w.StartArray();
    for (std::string_view name : names) write_string(w, name);
    w.EndArray();
}

// Writes keys only, with no object of its own: the caller starts the object, may add its own keys
// after these, and ends it. This keeps a contact's first four keys the same in the region views,
// in the contact lists and in the QSL-wanted list.
void write_seen_fields(JsonWriter& w, const ContactSeen& c) {
    write_key(w, "call");
    write_string(w, c.call);
    write_text_or_null(w, "date", date_text(c.date));
    write_text_or_null(w, "time", time_text(c));
    write_text_or_null(w, "band", shown_band(c.band));
    write_text_or_null(w, "mode", c.mode);
}

// A contact, or null.
void write_seen(JsonWriter& w, std::string_view key, const std::optional<ContactSeen>& c, bool with_by) {
    // The key goes out before the test because both outcomes need a value after it: null here, or
    // the object below.
    write_key(w, key);
    if (!c) {
        w.Null();
        return;
    }
    w.StartObject();
    write_seen_fields(w, *c);
    if (with_by) write_names(w, "by", confirmation_names(c->confirmed_by));
    w.EndObject();
}

// The region's new keys, after those it had.
void write_region_views(JsonWriter& w, const AwardReport& report, RegionNumber n,
                        const std::vector<ViewColumn>& columns) {
    const AwardViews& views = report.views();
    const RegionDetail& d = views.detail(n);
    write_names(w, "confirmed_by", confirmation_names(d.confirmed_by));
    write_seen(w, "first", d.first, false);
    write_seen(w, "first_confirmed", d.first_confirmed, true);
    // Without a matrix the region gets neither "bands" nor "modes"; the key is left out, not
    // written empty.
    if (views.options().by == ViewBy::none) return;
    write_key(w, views.options().by == ViewBy::band ? "bands" : "modes");
    w.StartObject();
    // Every column gets an entry, also where this region has nothing in it, so all regions carry
    // the same keys in the same order. The cell is looked up by c.index, the column's own index,
    // not by its place in this list.
    for (const ViewColumn& c : columns) {
        write_key(w, c.name);
        write_string(w, region_state_name(views.cell(n, c.index)));
    }
    w.EndObject();
}

void write_left_out(JsonWriter& w, const AwardViews& views) {
    write_key(w, "left_out");
    w.StartObject();
    write_count(w, "count", views.left_out());
    // Starts at 1, so the reason with the value 0 gets no key; the total over the reasons is asked
    // for separately, above. The casts need the LeftOut values to run without gaps up to
    // kLeftOutReasons.
    for (std::size_t i = 1; i < kLeftOutReasons; ++i)
        write_count(w, left_out_name(static_cast<LeftOut>(i)), views.left_out(static_cast<LeftOut>(i)));
    w.EndObject();
}

// The report's new keys, after those it had.
void write_report_views(JsonWriter& w, const AwardReport& report, const std::vector<ViewColumn>& columns) {
    const AwardViews& views = report.views();
    write_names(w, "confirmations_counted", confirmation_names(views.options().confirmed_by));
    // The confirmations counted are written for every report, but the matrix only when one was
    // asked for, as with the cells in write_region_views.
    if (views.options().by == ViewBy::none) return;
    write_key(w, "matrix");
    w.StartObject();
    write_key(w, "by");
    write_string(w, dimension_name(views.options().by));
    write_key(w, "columns");
    w.StartArray();
    for (const ViewColumn& c : columns) {
        w.StartObject();
        // The key is the same word that "by" holds, so a reader can use the value of "by" to find
        // the name in each column.
        write_key(w, dimension_name(views.options().by));
        write_string(w, c.name);
        write_count(w, "worked", c.worked);
        write_count(w, "confirmed", c.confirmed);
        // The same total in every column, so that each can be read as a share without looking
        // elsewhere.
        write_count(w, "regions_total", kRegionCount);
        w.EndObject();
    }
    w.EndArray();
    write_count(w, "contacts_without", views.without_column());
    w.EndObject();
}

void write_records(JsonWriter& w, const AwardReport& report) {
    write_key(w, "records");
    w.StartObject();
    write_count(w, "read", report.records());
    write_count(w, "counted", report.counted());
    write_count(w, "not_placed", report.not_placed());
    write_count(w, "before_validity", report.early());
    write_count(w, "malformed", report.malformed());
    // Only with an active filter; otherwise "left_out" is absent, not zero.
    if (report.views().options().filter.active()) write_left_out(w, report.views());
    w.EndObject();
}

// A region's number, name and member state.
void write_region_names(JsonWriter& w, RegionNumber n) {
    write_count(w, "region", static_cast<std::size_t>(n));
    write_key(w, "name");
    // Region names are held in code page 850 and must be converted before they go into JSON, which
    // is UTF-8.
    write_string(w, cp850_to_utf8(region_name(n)));
    write_key(w, "country");
    write_string(w, country_of(n));
}

// Every region worked.
void write_regions(JsonWriter& w, const AwardReport& report, const std::vector<ViewColumn>& columns) {
    write_key(w, "regions");
    w.StartArray();
    // Region numbers start at 1 and kRegionCount is itself a valid one, hence the <=.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // A region without contacts gets no entry at all, so the place in the array is not the
        // region number: with only regions 2 and 5 worked, the array has two entries and "region"
        // tells them apart.
        if (p.qsos == 0) continue;
        w.StartObject();
        write_region_names(w, n);
        write_count(w, "qsos", p.qsos);
        write_key(w, "confirmed");
        w.Bool(p.confirmed);
        write_region_views(w, report, n, columns);
        if (report.views().options().with_contacts) {
            // --with-contacts: the contacts behind the region, oldest first.
            write_key(w, "contacts");
            w.StartArray();
            for (const ContactSeen& c : report.region_contacts().of(n)) {
                w.StartObject();
                write_seen_fields(w, c);
                write_names(w, "confirmed_by", confirmation_names(c.confirmed_by));
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();
}

void write_states(JsonWriter& w, const AwardReport& report) {
    write_key(w, "countries");
    w.StartArray();
    for (const StateProgress& s : report.states()) {
        w.StartObject();
        write_key(w, "country");
        write_string(w, s.block->name);
        write_count(w, "regions", s.regions());
        write_count(w, "worked", s.worked);
        write_count(w, "confirmed", s.confirmed);
        write_key(w, "missing");
        w.StartArray();
        // Numbers only, without names: an unworked region has no entry under "regions" to look its
        // name up in.
        for (RegionNumber n : s.missing) w.Uint(static_cast<unsigned>(n));
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void write_unplaced(JsonWriter& w, const AwardReport& report) {
    write_key(w, "not_placed");
    w.StartArray();
    for (const UnplacedGroup& g : report.unplaced_groups()) {
        // Decides two keys below: "distinct_calls" and "command" have a value only for groups that
        // wait for an answer. For the others both keys are still written, so every group has the
        // same shape.
        const bool waiting = g.status == ContactStatus::needs_answer;
        w.StartObject();
        write_key(w, "status");
        write_string(w, contact_status_name(g.status));
        write_text_or_null(w, "country", g.country);
        write_text_or_null(w, "topic", g.topic);
        write_key(w, "reason");
        write_string(w, g.reason);
        write_text_or_null(w, "field", g.field);
        write_count(w, "count", g.count);
        write_key(w, "distinct_calls");
        if (waiting) w.Uint64(g.distinct_calls);
        else w.Null();
        write_calls(w, g.calls);
        write_text_or_null(w, "command", waiting ? kNeededCommand : std::string_view());
        w.EndObject();
    }
    w.EndArray();
}

void write_early(JsonWriter& w, const AwardReport& report) {
    write_key(w, "before_validity");
    w.StartArray();
    for (const EarlyGroup& g : report.early_groups()) {
        w.StartObject();
        write_key(w, "country");
        write_string(w, g.country);
        write_key(w, "valid_from");
        write_string(w, date_text(g.valid_from));
        write_count(w, "count", g.count);
        write_calls(w, g.calls);
        w.EndObject();
    }
    w.EndArray();
}

// The contacts placed by their home call, at sea or in the air, and from
// special-event calls.
void write_placing(JsonWriter& w, const AwardReport& report) {
    write_count(w, "placed_by_home_call", report.placed_by_home_call());
    // Only when there are any: a report without them stays as it was.
    if (report.placed_by_book() > 0) write_count(w, "placed_by_book", report.placed_by_book());
    // As with the other counts written under a condition here, a reader must take the missing key
    // as zero.
    if (report.placed_by_other_contact() > 0)
        write_count(w, "placed_by_other_contact", report.placed_by_other_contact());
    if (report.placed_by_callbook() > 0) write_count(w, "placed_by_callbook", report.placed_by_callbook());
    if (report.placed_by_position() > 0) write_count(w, "placed_by_position", report.placed_by_position());
    write_count(w, "at_sea_or_air", report.at_sea_or_air());
    write_key(w, "special_event");
    w.StartObject();
    // The count and the list come from two different calls on the report, so take the number from
    // here and not from the length of the array.
    write_count(w, "count", report.special_events());
    write_key(w, "contacts");
    w.StartArray();
    for (const SpecialEventContact& s : report.special_events_listed()) {
        w.StartObject();
        write_key(w, "call");
        write_string(w, shown_call(s.call));
        write_text_or_null(w, "date", date_text(s.date));
        write_count(w, "region", static_cast<std::size_t>(s.region));
        write_key(w, "name");
        write_string(w, cp850_to_utf8(region_name(s.region)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// What the report counts: the filters, the stations and the dates of the
// contacts kept, and the warning when they are of several stations.
void write_counted(JsonWriter& w, const AwardReport& report) {
    const ContactFilter& f = report.views().options().filter;
    write_key(w, "filters");
    w.StartObject();
    // Holds views, not copies, and is used twice: first for the bands, then, once cleared, for the
    // mode groups.
    std::vector<std::string_view> names;
    for (BandIndex b : f.bands) names.push_back(band_name(b));
    write_names(w, "bands", names);
    write_names(w, "modes", f.modes);
    write_names(w, "submodes", f.submodes);
    names.clear();
    // f.groups is a set of bits, one for each group at the position of its enum value: a group
    // with the value 2 is tested with 1u << 2, which is 4. The list fixes the order of the output,
    // and a group added to ModeGroup must be added here too or it will not be shown.
    for (ModeGroup g : {ModeGroup::cw, ModeGroup::phone, ModeGroup::digital})
        if (f.groups & (1u << static_cast<unsigned>(g))) names.push_back(mode_group_name(g));
    write_names(w, "mode_groups", names);
    write_text_or_null(w, "since", f.since ? date_text(*f.since) : std::string());
    write_text_or_null(w, "until", f.until ? date_text(*f.until) : std::string());
    // The stations asked for, inside "filters"; the key of the same name after the object holds
    // the stations of the contacts kept. The braces build a temporary list of views that lasts
    // until the call returns.
    write_names(w, "stations", {f.stations.begin(), f.stations.end()});
    w.EndObject();
    write_names(w, "stations", {report.stations().begin(), report.stations().end()});
    write_key(w, "more_stations");
    w.Bool(report.more_stations());
    write_count(w, "contacts_without_station", report.without_station());
    write_text_or_null(w, "first_date", date_text(report.first_date()));
    write_text_or_null(w, "last_date", date_text(report.last_date()));
    write_text_or_null(w, "warning", stations_warning(report));
}

// The text of a finished document.
std::string document_of(const rapidjson::StringBuffer& buffer) {
    // Copies the text out, since the buffer is local to the caller, and ends it with a newline.
    // Call it only after the outermost EndObject, or the document is cut short.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace

// The writer puts out each key as it is called, so the order of the calls below is the order of
// the keys, and each helper adds to the one object opened here.
std::string render_json(const AwardReport& report) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    write_count(w, "worked", report.worked());
    write_count(w, "confirmed", report.confirmed());
    write_count(w, "regions_total", kRegionCount);
    write_records(w, report);
    // Asked for once and given to both the regions and the matrix, so that the cells' keys match
    // the names of the matrix columns.
    const std::vector<ViewColumn> columns = report.views().columns();
    write_regions(w, report, columns);
    write_states(w, report);
    write_unplaced(w, report);
    write_early(w, report);
    write_placing(w, report);
    write_report_views(w, report, columns);
    write_counted(w, report);
    // Last, and only when there are some: the keys before stay where they were.
    if (report.placed_by_hand() > 0) write_count(w, "placed_by_hand", report.placed_by_hand());
    w.EndObject();
    return document_of(buffer);
}

std::string render_qsl_wanted_json(const AwardReport& report) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    const std::vector<WaitingRegion> regions = report.qsl_wanted();
    // Summed in a pass of its own because the total is written ahead of the list, and the writer
    // cannot go back. Two regions with 2 and 3 contacts give "regions" 2 and "contacts" 5; both
    // are 0 when nothing is waiting.
    std::size_t contacts = 0;
    for (const WaitingRegion& r : regions) contacts += r.contacts.size();
    w.StartObject();
    write_count(w, "regions", regions.size());
    write_count(w, "contacts", contacts);
    write_names(w, "confirmations_counted", confirmation_names(report.views().options().confirmed_by));
    if (report.views().options().filter.active()) write_left_out(w, report.views());
    write_key(w, "qsl_wanted");
    w.StartArray();
    for (const WaitingRegion& r : regions) {
        w.StartObject();
        write_region_names(w, r.region);
        write_key(w, "contacts");
        w.StartArray();
        for (const ContactSeen& c : r.contacts) {
            w.StartObject();
            write_seen_fields(w, c);
            write_key(w, "qsl_sent");
            // Three answers: null when it is not known whether a card was sent, true for yes, and
            // false for any other value. Null must not be read as false.
            if (c.qsl_sent == QslSent::unknown) w.Null();
            else w.Bool(c.qsl_sent == QslSent::yes);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    // The same closing keys as in the full report, so both documents tell in the same way which
    // contacts they rest on.
    write_counted(w, report);
    w.EndObject();
    return document_of(buffer);
}

}  // namespace tarven
