// The DXCC entity numbers (as ADIF's DXCC field and the callbooks give
// them) of the calls each rule decides for: the member state's mainland
// and its islands that DXCC counts apart.
#include <array>
#include <initializer_list>

#include "rules/rules.h"

namespace tarven {

namespace {

struct Entities {
    RuleId rule;
    std::array<int, 4> numbers;  // 0 ends the list
};

constexpr Entities kEntities[] = {
    {RuleId::italy, {248, 225}},
    {RuleId::france, {227, 214}},
    {RuleId::germany, {230}},
    {RuleId::former_gdr, {230, 229}},
    {RuleId::spain, {281, 21, 29, 32}},
    {RuleId::portugal, {272, 149, 256}},
    {RuleId::belgium, {209}},
    {RuleId::netherlands, {263}},
    {RuleId::netherlands_pj, {517, 518, 519, 520}},
    {RuleId::netherlands_p4, {91}},
    {RuleId::england, {223}},
    {RuleId::scotland, {279}},
    {RuleId::wales, {294}},
    {RuleId::ireland, {245}},
    {RuleId::denmark, {221}},
    {RuleId::finland, {224, 5, 167}},
    {RuleId::sweden, {284}},
    {RuleId::estonia, {52}},
    {RuleId::latvia, {145}},
    {RuleId::lithuania, {146}},
    {RuleId::austria, {206}},
    {RuleId::hungary, {239}},
    {RuleId::slovenia, {499}},
    {RuleId::greece, {236, 45, 40, 180}},
    {RuleId::cyprus, {215}},
    {RuleId::malta, {257}},
    {RuleId::romania, {275}},
    {RuleId::bulgaria, {212}},
    {RuleId::poland, {269}},
    {RuleId::czech, {503}},
    {RuleId::slovakia, {504}},
};
static_assert(std::size(kEntities) == kRuleCount);

}  // namespace

bool rule_counts_dxcc(RuleId rule, int dxcc) {
    if (dxcc <= 0) return false;
    for (const Entities& e : kEntities) {
        if (e.rule != rule) continue;
        for (int n : e.numbers) {
            if (n == dxcc) return true;
        }
        return false;
    }
    return false;
}

}  // namespace tarven
