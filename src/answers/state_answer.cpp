/*
 * Trims a STATE value, looks it up in any case among the codes of the rule the call resolved to,
 * and gives the matching row's answer, the value itself or nothing.
 */
#include "answers/state_answer.h"

#include <array>
#include <span>

#include "text/text.h"

namespace tarven {

namespace {

// The row whose code is `value`, in any case. No code is longer than three.
const StateCode* find(std::span<const StateCode> codes, std::string_view value) {
    // These bounds keep the copy within `up` and make `key[0]` valid below.
    if (value.empty() || value.size() > 3) return nullptr;
    std::array<char, 3> up{};
    for (std::size_t i = 0; i < value.size(); ++i) up[i] = upper(value[i]);
    // Only capitals are compared, "co" as "CO", so a table code must be in capitals to match.
    const std::string_view key(up.data(), value.size());
    for (const StateCode& row : codes) {
        if (row.code[0] == key[0] && row.code == key) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> answer_from_state(const Resolution& asking, std::string_view state) {
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return std::nullopt;
    const std::string_view value = trim_space(state);
    if (value.empty()) return std::nullopt;
    const StateAnswers& answers = rule_for(*asking.rule).state;
    if (const StateCode* row = find(answers.codes, value)) return std::string(row->answer);
    // Only the lookup's copy was capitalised: the value keeps its typed case here.
    if (answers.others_as_written) return std::string(value);
    return std::nullopt;
}

}  // namespace tarven
