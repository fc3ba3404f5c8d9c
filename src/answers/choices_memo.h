// A question's choices known once for all the calls its rule decides alike.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "rules/rules.h"

namespace tarven {

// The key under which two calls get the same choices: the rule, the
// question's kind and topic, and the parts of the call the rule's decision
// reads (Rule::reads). Empty when `r` asks no question.
std::string choices_key(const Resolution& r, std::string_view call);

// answer_choices, asked once a key. A text it gives stays where it is for
// the memo's life.
class ChoicesMemo {
public:
    const std::string& choices(const Resolution& r, std::string_view call);
    std::size_t size() const { return known_.size(); }

private:
    std::unordered_map<std::string, std::string> known_;
    std::string key_;  // reused between calls
};

}  // namespace tarven
