/*
 * Tries the address fields of a callbook entry on the question a call's rule asks. Each field is
 * put into the question's form and the call is resolved again with it, so a field counts only if
 * it leads to a region.
 */
#include "answers/callbook_entry.h"
#include "answers/written_answer.h"
#include "text/text.h"

namespace tarven {

std::optional<CallbookAnswer> callbook_answer(const CallbookEntry& entry, const CallsignParts& parts,
                                              const Resolution& asking) {
    if (!entry.found || asking.status != Status::needs_answer || !asking.rule || !asking.question) return std::nullopt;
    // A station abroad answers nothing: countries by DXCC number, never by name.
    if (!rule_counts_dxcc(*asking.rule, entry.dxcc)) return std::nullopt;
    const auto places = [&](std::string_view written) {
        if (trim_space(written).empty()) return false;
        return resolve_parts(parts, answer_as_asked(asking, written)).status == Status::placed;
    };
    // A DOK question is settled by the DOK alone: if that fails, the address fields are not tried.
    if (asking.question->topic == Topic::dok) {
        if (places(entry.dok)) return CallbookAnswer{std::string(trim_space(entry.dok)), true};
        return std::nullopt;
    }
    for (const std::string* field : {&entry.zip, &entry.county, &entry.state}) {
        if (places(*field)) return CallbookAnswer{std::string(trim_space(*field)), false};
    }
    return std::nullopt;
}

}  // namespace tarven
