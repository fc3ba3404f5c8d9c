// Reading a filled-in answers sheet: the rows that give an answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// One row of a sheet that gives an answer.
struct SheetAnswer {
    std::string call;    // upper-cased, without outer white space
    std::string answer;  // without outer white space; never empty
    std::string from;    // the `from` column: where the program found the answer; empty when typed
    std::size_t line = 0;
};

struct SheetRead {
    std::string error;  // "NAME:LINE: why"; empty when the sheet can be used
    std::vector<SheetAnswer> answers;  // one a call, in the order of the file
};

// The rows of a sheet that give an answer. TSV with double-quoted fields
// (a quoted field may hold tabs, doubled quotes and line ends), any line
// ends; the first row that is neither blank nor a "#" comment is the header,
// naming `call` and `answer` in any order and case, and perhaps `from`;
// other columns are ignored, and so are rows with an empty answer. A call
// or an answer that the sheet guarded against a spreadsheet ("'" before
// "=", "+", "-", "@") is read without that "'". Refused: no such header,
// a row without a call, a call given two different answers, a quoted field
// left open.
SheetRead read_sheet(std::string_view name, std::string_view bytes);

// "NAME:LINE": a place in a sheet, as the messages about sheets name it.
std::string sheet_place(std::string_view name, std::size_t line);

}  // namespace tarven
