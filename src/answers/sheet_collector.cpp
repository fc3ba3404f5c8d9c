#include "answers/sheet_collector.h"

#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "answers/other_contacts.h"
#include "answers/position_answer.h"
#include "text/text.h"

namespace tarven {

namespace {

// The fields of a record that may help to answer its question.
constexpr std::string_view kHintFields[] = {"GRIDSQUARE", "QTH", "NAME", "STATE", "CNTY", "ADDRESS"};

// Where a contact's answer came from, as the sheet's `from` column says it.
std::string_view from_label(const Contact& c) {
    if (c.answer.empty()) return {};
    if (c.answer_line > 0) return "typed";
    if (c.answer_from == kBookSource) return "book";
    if (c.answer_from == kOtherContactSource) return "another contact";
    if (c.answer_from == kCallbookSource) return "callbook";
    if (c.answer_from == "STATE") return "STATE";
    if (c.answer_from == "DARC_DOK") return "DOK";
    if (c.answer_from == "IOTA") return "IOTA";
    if (c.answer_from == kLocatorSource || c.answer_from == kCoordinatesSource) return c.answer_from;
    return "refused";
}

}  // namespace

void SheetCollector::judged(const AdifSegment&, const AdifSegment& record, const Contact& c) {
    const bool waiting = c.status == ContactStatus::needs_answer || c.status == ContactStatus::refused;
    // A contact the callbook placed is listed too, to be checked before a claim.
    const bool answered_by_file =
        c.status == ContactStatus::placed && (c.answer_line > 0 || c.answer_from == kCallbookSource);
    const Resolution& r = c.resolution;
    if ((!waiting && !answered_by_file) || !r.question || !r.rule) return;
    // The first field of each name, CALL's and the hints', in one pass.
    const AdifField* call = nullptr;
    const AdifField* found[std::size(kHintFields)] = {};
    for (const AdifField& f : record.fields) {
        if (call == nullptr && same_letters(f.name, "CALL")) {
            call = &f;
            continue;
        }
        for (std::size_t i = 0; i < std::size(kHintFields); ++i) {
            if (found[i] == nullptr && f.name.size() == kHintFields[i].size() && same_letters(f.name, kHintFields[i])) {
                found[i] = &f;
                break;
            }
        }
    }
    if (call == nullptr) return;

    Hint hints[std::size(kHintFields) + 1];
    std::size_t count = 0;
    // The answers a position left open come first: they are the program's.
    if (!c.position_candidates.empty()) hints[count++] = Hint{"position", c.position_candidates};
    for (std::size_t i = 0; i < std::size(kHintFields); ++i) {
        if (found[i] != nullptr) hints[count++] = Hint{kHintFields[i], found[i]->value};
    }
    std::string refusal;
    if (c.status == ContactStatus::refused) refusal = message_text(r.messages);
    NeededContact contact;
    contact.call = call->value;
    contact.country = r.country;
    contact.rule = *r.rule;
    contact.question = r.question->prompt;
    contact.date = c.date;
    contact.valid_from = r.valid_from;
    contact.refused_answer = c.answer;  // what the answer column starts with
    contact.answer_from = from_label(c);
    contact.refusal = refusal;
    contact.hints = std::span<const Hint>(hints, count);
    // A portable call's choices are its home call's, which was judged.
    sheet_.add(contact, r, c.home_call.empty() ? c.call : c.home_call);
}

}  // namespace tarven
