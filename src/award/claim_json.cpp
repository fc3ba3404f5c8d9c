// The claim as JSON: its counts, then the member states with their regions.
#include "award/claim.h"

#include "award/json_writing.h"
#include "award/shown.h"
#include "text/text.h"

namespace tarven {

// Feeds the writer in document order: the counts and options first, then an array of member
// states, each with its array of regions. Each key must be followed by exactly one value, and each
// start by its end, or the JSON is malformed.
std::string render_claim_json(const AwardClaim& claim, std::string_view claimed) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    write_key(w, "regions");
    w.Uint64(claim.regions());
    write_key(w, "placed_by_hand");
    w.Uint64(claim.by_hand());
    write_key(w, "confirmations_counted");
    w.StartArray();
    for (std::string_view name : confirmation_names(claim.options().confirmed_by)) write_string(w, name);
    w.EndArray();
    write_key(w, "with_callbook");
    w.Bool(claim.options().with_callbook);
    write_key(w, "left_out_by_filters");
    w.Uint64(claim.left_out_by_filters());
    // The name comes from outside the program, so it is made printable, valid UTF-8 before it is
    // written.
    std::string shown;
    append_utf8_or_replacement(shown, printable(claimed));
    write_text_or_null(w, "claimed", shown);
    write_key(w, "claimed_before");
    // Null marks a claim, so that an endorsement over a file with no regions can still show 0.
    if (claimed.empty()) w.Null();
    else w.Uint64(claim.claimed_before());
    write_key(w, "countries");
    w.StartArray();
    for (const ClaimState& state : claim.states()) {
        w.StartObject();
        write_key(w, "country");
        write_string(w, state.block->name);
        write_key(w, "regions");
        w.StartArray();
        for (const ClaimEntry& e : state.entries) {
            const ContactSeen& s = e.contact.seen;
            const std::string label = region_label(e.region);
            w.StartObject();
            write_key(w, "region");
            w.Int(e.region);
            write_key(w, "name");
            // Drops the label up to its first blank, since the number is already under "region".
            write_string(w, label.substr(label.find(' ') + 1));
            write_key(w, "call");
            write_string(w, s.call);
            write_text_or_null(w, "date", date_text(s.date));
            write_text_or_null(w, "time", time_text(s));
            write_text_or_null(w, "band", shown_band(s.band));
            write_text_or_null(w, "mode", s.mode);
            // The one kind that ranked the contact, while "confirmed_by" lists every counted kind:
            // with a card and LoTW this is "qsl" and the list holds both.
            write_key(w, "confirmed");
            write_string(w, confirmed_how(e.contact));
            write_key(w, "confirmed_by");
            w.StartArray();
            for (std::string_view name : confirmation_names(s.confirmed_by)) write_string(w, name);
            w.EndArray();
            write_key(w, "placed");
            // The way of placing and its source are separate values here, not joined as in
            // placed_text.
            write_string(w, placed_how_name(e.contact.how));
            write_text_or_null(w, "answer_from", e.contact.answer_from);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace tarven
