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
//    with any blanks ("isle of wight"): its number on the list;
//  - a name of the rule's names ("Co. Cork", "Masovian", "Turin") or a
//    whole postal code of the country ("10121", "OX1 2JD", "T12 AB34"),
//    where the question asks a code or a county number: the code it gives;
//  - a number with a zero decimal part ("41.0", "41,0"): the number; a
//    postal code that lost its leading zeros ("2700"): padded back.
// Anything else, and every answer already in the question's form, comes
// back as written (letter and province codes are read in any case anyway).
std::string answer_as_asked(const Resolution& asking, std::string_view written);

// The same, with what else the reading found.
struct WrittenAnswer {
    std::string answer;      // as answer_as_asked() gives it
    std::string candidates;  // "4|8" where the name or code lies in more than one; else empty
    bool padded = false;     // a postal code's lost leading zeros were put back
};
WrittenAnswer read_written_answer(const Resolution& asking, std::string_view written);

// What `written` gives the call `parts` whose call alone gave `alone`
// (needs_answer): judged as answer_as_asked() puts it, and refused with the
// candidates named where they give different regions. A refused postal
// code that may have lost its leading zero says so.
// `padded`, when given, is set to whether the answer judged had lost
// leading zeros put back.
Resolution resolve_written(const CallsignParts& parts, const Resolution& alone, std::string_view written,
                           bool* padded = nullptr);
// The same into `resolution` (the call's alone), the verdict kept for the
// run by the rule, the parts its decision reads and the answer as written.
void judge_written_answer(const CallsignParts& parts, Resolution& resolution, std::string_view written,
                          bool* padded = nullptr);

// The answer of the rule's name that folds to `key` (lower-case letters
// and figures, as names are compared): looked up in the names sorted once,
// and found by going through them, for the tests that hold the two alike.
std::string_view indexed_name(const Rule& rule, std::string_view key);
std::string_view scanned_name(const Rule& rule, std::string_view key);

}  // namespace tarven
