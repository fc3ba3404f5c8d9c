// Answers as people write them in a log: a whole postal code, a whole DOK,
// a county's name. Each is put into the form its question asks for, and
// then judged exactly as if typed; any other answer is left as written.
#pragma once

#include <string>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// The text to give resolve_parts() for the question `asking` (what the call
// alone gave: needs_answer, with its rule and question), when `written` is
// the answer as a log holds it:
//  - a whole postal code, optionally after the country's letters and a
//    dash ("75001", "F-75001", "1234 AB", "811 01", "1000-001"): the
//    figures the question asks for, taken from its start;
//  - a whole DOK (2 to 12 letters and digits, one of them a letter): a
//    regular DOK ("C01") gives its letter, any other gives Z;
//  - a county's name as the question's list writes it, in any case and
//    with any blanks ("isle of wight"): its number on the list.
// Anything else, and every answer already in the question's form, comes
// back as written (letter and province codes are read in any case anyway).
std::string answer_as_asked(const Resolution& asking, std::string_view written);

}  // namespace tarven
