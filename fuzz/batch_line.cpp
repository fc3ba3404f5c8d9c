// Batch input over arbitrary bytes: cut into lines as --batch reads them,
// and each line taken apart, judged (with an answers sheet for the calls
// that give no answer) and written as text, TSV and JSON. Each result is
// one line of UTF-8 without a control byte but tab; a TSV row has its
// eight fields; every JSON line parses as an object whose call, answer and
// status are the TSV row's.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "fuzz/targets.h"
#include "adif/adif.h"
#include "answers/answers.h"
#include "app/batch_input.h"
#include "app/result_format.h"
#include "rules/rules.h"
#include "search/search.h"
#include "text/text.h"

namespace tarven::fuzz {

namespace {

// The answers a batch looks up for a line without one: a call of each kind
// of question, and one with an answer no rule takes.
const SheetAnswers& sheet() {
    static const SheetAnswers book = [] {
        SheetAnswers b;
        const auto error = b.load("answers.tsv",
                                  "call\tanswer\nI1ABC\tTO\nG4ABC\tAB1 2CD\nEA1ABC\t28\nDL1ABC\tZZZ\nF5ABC\t=1+2\n");
        check(!error, "the target's own sheet is refused");
        return b;
    }();
    return book;
}

// The one line of `out` from `from`, checked as every format's; without
// its line end.
std::string_view one_line(const std::string& out, std::size_t from, const char* format) {
    const std::string_view line = std::string_view(out).substr(from);
    check(!line.empty() && line.back() == '\n', format);
    const std::string_view body = line.substr(0, line.size() - 1);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto b = static_cast<unsigned char>(body[i]);
        if (b >= 0x80) {
            const std::size_t n = utf8_sequence_length(body.substr(i));
            check(n > 0, "a result is not UTF-8");
            i += n - 1;
        } else {
            check(b >= 0x20 ? b != 0x7F : b == '\t', "a result holds a control byte or a second line");
        }
    }
    return body;
}

// The top level strings of a JSON object, as RapidJSON's reader hands them
// over; the rest is only parsed.
struct TopStrings : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TopStrings> {
    int depth = 0;
    std::string key;
    std::string call, answer, status;
    bool object = false;

    bool Default() { return true; }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (depth != 1) return true;
        if (key == "call") call.assign(text, length);
        else if (key == "answer") answer.assign(text, length);
        else if (key == "status") status.assign(text, length);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth == 1) key.assign(text, length);
        return true;
    }
    bool StartObject() {
        object = object || depth == 0;
        ++depth;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool StartArray() {
        ++depth;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth;
        return true;
    }
};

// Field `n` of a TSV row.
std::string_view tsv_field(std::string_view row, std::size_t n) {
    for (; n > 0; --n) row.remove_prefix(row.find('\t') + 1);
    return row.substr(0, row.find('\t'));
}

// What the TSV row makes of a user's text that JSON keeps as it is.
// A call or an answer as the TSV row shows it: tabs and line ends blanks,
// the other control characters as \xNN.
std::string as_tsv(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return visible_text(out);
}

// Nothing a terminal would take as a control: no C1 character either.
void no_c1(std::string_view line, const char* what) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const auto next = static_cast<unsigned char>(line[i + 1]);
        check(!(b == 0xC2 && next >= 0x80 && next <= 0x9F), what);
    }
}

// One batch line as run_job judges it, in the three formats.
void judge(std::string_view line, bool too_long, std::size_t number, std::string& call, CallsignParts& parts) {
    const BatchLine b = split_batch_line(line, too_long);
    if (b.kind == BatchLine::Kind::skip) return;
    std::string out[3];
    constexpr Format formats[3] = {Format::text, Format::tsv, Format::json};
    if (b.kind == BatchLine::Kind::call && read_callsign(b.call, call)) {
        decompose_pieces(call, parts);
        std::optional<std::string_view> answer = b.answer;
        const auto found = sheet().find(call);
        if (found && !answer) answer = found->answer;
        const Resolution r = resolve_as_written(parts, answer);
        for (int f = 0; f < 3; ++f) append_result_line(out[f], formats[f], call, answer, r);
    } else {
        const char* why = b.kind == BatchLine::Kind::bad ? b.why : "the call cannot be read (Redo from start)";
        for (int f = 0; f < 3; ++f)
            append_bad_line(out[f], formats[f], b.call, b.answer, "line " + std::to_string(number) + ": " + why);
    }

    no_c1(one_line(out[0], 0, "a text result is not one line"), "a text result holds a C1 control");
    const std::string_view row = one_line(out[1], 0, "a TSV result is not one line");
    no_c1(row, "a TSV result holds a C1 control");
    check(std::count(row.begin(), row.end(), '\t') == std::count(kTsvHeader.begin(), kTsvHeader.end(), '\t'),
          "a TSV row without the header's fields");
    const std::string_view json = one_line(out[2], 0, "a JSON result is not one line");

    // One reader for every line: its stack is kept from one to the next.
    static rapidjson::Reader reader;
    TopStrings top;
    rapidjson::MemoryStream bytes(json.data(), json.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    const bool parsed = !reader.Parse<rapidjson::kParseValidateEncodingFlag>(in, top).IsError();
    check(parsed && top.object, "a JSON line does not parse as an object");
    check(top.status == tsv_field(row, 2), "JSON and TSV give different statuses");
    check(as_tsv(top.call) == tsv_field(row, 0), "JSON and TSV give different calls");
    check(as_tsv(top.answer) == tsv_field(row, 1), "JSON and TSV give different answers");
}

}  // namespace

int batch_line(const std::uint8_t* data, std::size_t size) {
    MemorySource in(std::string_view(reinterpret_cast<const char*>(data), size));
    LineReader lines(in);
    std::string call;
    CallsignParts parts;
    std::string_view line;
    bool too_long = false;
    for (std::size_t number = 1; lines.next(line, too_long); ++number) {
        check(line.size() <= kMaxBatchLine && (!too_long || line.empty()), "a line kept past its limit");
        check(line.find('\n') == std::string_view::npos, "a line holds a line end");
        judge(line, too_long, number, call, parts);
    }
    return 0;
}

}  // namespace tarven::fuzz
