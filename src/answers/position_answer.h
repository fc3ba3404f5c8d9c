// The answer a record's position gives: the worked station's coordinates
// (LAT, LON) or its locator (GRIDSQUARE), looked up among the first
// subdivisions below the country, and the unit put into the question's
// answer by the rule's own table. A position on or near a boundary gives
// the candidates instead, and one a log holds for many calls none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adif/contact_fields.h"
#include "rules/rules.h"

namespace tarven {

// The answer_from of an answer a position gave.
inline constexpr std::string_view kLocatorSource = "GRIDSQUARE";
inline constexpr std::string_view kCoordinatesSource = "LAT/LON";

struct PositionAnswer {
    std::string answer;      // as typed at the question; empty when none
    std::string candidates;  // "TO|CN" where the position did not decide; else empty
    std::string_view from;   // kLocatorSource or kCoordinatesSource; empty when no position was read
    std::string locator;     // the locator read, upper-cased (kLocatorSource)
};

// What the record's position answers for `asking` (what the call alone
// gave: needs_answer, with its rule and question). A record that carries
// coordinates is placed by them alone, as the finer (a locator beside them
// lies around the same point); one without, by a locator of 6 or 8
// characters, or of 4 where the whole square lies in one answer. `trusted` says whether a locator
// may be used (a filler one is not); null trusts every locator.
// True when the record carries LAT and LON (not necessarily readable).
bool carries_coordinates(const ContactFields& fields);

PositionAnswer answer_from_position(const ContactFields& fields, const Resolution& asking,
                                    bool (*trusted)(const void* context, std::string_view locator) = nullptr,
                                    const void* context = nullptr);

// `resolution`, the call's without an answer (needs_answer), made what
// resolve_parts(parts, answer) gives for a position's `answer` (in the
// question's form). The verdict on the answer is kept for the run by the
// rule, the parts its decision reads and the answer, as a log's positions
// give a few hundred answers, each judged alike for every call that reads
// alike.
void judge_position_answer(const CallsignParts& parts, Resolution& resolution, std::string_view answer);

// The answer a unit (ISO 3166-2, "IT-TO", as the table holds it) gives
// for the rule's question, as typed ("A|B" for candidates), as STATE's
// code would; empty where the rule has none for it.
std::string_view unit_answer(const Rule& rule, std::string_view unit);
// The same for the table's unit `id`, from the reads made once: none for
// a unit of a country the rule does not read.
std::optional<std::string_view> unit_answer_by_id(const Rule& rule, std::uint16_t id);

}  // namespace tarven
