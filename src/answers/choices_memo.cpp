/*
 * Builds a key from what a rule reads of a call and keeps the choices text under it, so calls with
 * equal keys share one computation. Even a lookup that hits rewrites key_, so threads cannot share
 * a memo without a lock.
 */
#include "answers/choices_memo.h"

#include "answers/answer_choices.h"
#include "text/text.h"

namespace tarven {

namespace {

// The length goes first so that neighbouring pieces cannot run together: A then BC gives 1 A 2 BC,
// but AB then C gives 2 AB 1 C.
void append_piece(std::string& key, const Piece& piece) {
    key += static_cast<char>(piece.size());
    key += piece.view();
}

void fill_key(std::string& key, const Resolution& r, std::string_view call) {
    key.clear();
    if (!r.question || !r.rule) return;
    const Rule& rule = rule_for(*r.rule);
    key += static_cast<char>(*r.rule);
    key += static_cast<char>(r.question->kind);
    key += static_cast<char>(r.question->topic);
    if (rule.reads == kReadsNone) return;
    // The call as answer_choices decomposes it.
    const std::string upper = upper_case(trim_space(call));
    if (rule.reads & kReadsCall) {
        key += upper;
        return;
    }
    CallsignParts parts;
    decompose_pieces(upper, parts);
    const PartsRead reads = rule.reads_of ? rule.reads_of(parts) & rule.reads : rule.reads;
    key += static_cast<char>(reads);  // keys of different parts never meet
    const std::pair<PartsRead, const Piece*> pieces[] = {
        {kReadsFirst, &parts.first}, {kReadsSecond, &parts.second}, {kReadsArea, &parts.area},
        {kReadsThird, &parts.third}, {kReadsFourth, &parts.fourth}, {kReadsTail, &parts.tail},
    };
    for (const auto& [bit, piece] : pieces) {
        if (reads & bit) append_piece(key, *piece);
    }
    // Only a slash and one character, as in /P, is a suffix; other tails add an empty piece here.
    const bool suffix = parts.tail.size() == 2 && parts.tail[0] == '/';
    if (reads & kReadsSuffix) append_piece(key, suffix ? parts.tail : Piece());
}

}  // namespace

std::string choices_key(const Resolution& r, std::string_view call) {
    std::string key;
    fill_key(key, r, call);
    return key;
}

const std::string& ChoicesMemo::choices(const Resolution& r, std::string_view call) {
    fill_key(key_, r, call);
    if (const auto found = known_.find(key_); found != known_.end()) return found->second;
    // Map nodes stay put in a rehash, so references returned earlier survive this insertion.
    return known_.emplace(key_, answer_choices_within_figures(r, call)).first->second;
}

}  // namespace tarven
