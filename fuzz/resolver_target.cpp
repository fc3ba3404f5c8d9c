// Fuzz target: any call and answer through the resolver. Aborts when a
// resolution breaks its promises.
#include <optional>
#include <string_view>

#include "fuzz/targets.h"
#include "regions/regions.h"
#include "rules/rules.h"

namespace tarven::fuzz {

int resolver(const std::uint8_t* data, std::size_t size) {
    // The bytes up to the first newline are the call, the rest the answer.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view call = input.substr(0, split);
    std::optional<std::string_view> answer;
    if (split != std::string_view::npos) answer = input.substr(split + 1);

    const Resolution r = resolve(call, answer);
    check(r.call.size() == call.size(), "the call changed length");
    switch (r.status) {
    case Status::placed:
        check(r.region >= 1 && r.region <= kRegionCount, "placed outside 1..242");
        check(!region_name(r.region).empty(), "a region without a name");
        check(!r.country.empty(), "placed without a country");
        break;
    case Status::needs_answer:
        check(!answer.has_value() && r.question.has_value(), "asks without a question, or after an answer");
        break;
    case Status::refused:
        check(answer.has_value() && r.question.has_value(), "refused without an answer to a question");
        check(r.region == kNoRegion, "refused with a region");
        break;
    case Status::not_eu:
    case Status::bad_callsign:
    case Status::cannot_place:
        check(r.region == kNoRegion && !r.messages.empty(), "not placed, yet a region or no reason");
        break;
    }
    // The same call and answer decide the same again: nothing is kept.
    const Resolution again = resolve(call, answer);
    check(again.status == r.status && again.region == r.region && again.messages == r.messages,
            "a second resolution differs");
    return 0;
}

}  // namespace tarven::fuzz
