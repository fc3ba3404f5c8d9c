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

#include <rapidjson/document.h>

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
    for (char c : body) {
        const auto b = static_cast<unsigned char>(c);
        check(!((b < 0x20 && c != '\t') || b == 0x7F), "a result holds a control byte or a second line");
    }
    check(is_utf8(body), "a result is not UTF-8");
    return body;
}

// Field `n` of a TSV row.
std::string_view tsv_field(std::string_view row, std::size_t n) {
    for (; n > 0; --n) row.remove_prefix(row.find('\t') + 1);
    return row.substr(0, row.find('\t'));
}

// What the TSV row makes of a user's text that JSON keeps as it is.
std::string as_tsv(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

std::string_view json_text(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return {it->value.GetString(), it->value.GetStringLength()};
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

    one_line(out[0], 0, "a text result is not one line");
    const std::string_view row = one_line(out[1], 0, "a TSV result is not one line");
    check(std::count(row.begin(), row.end(), '\t') == std::count(kTsvHeader.begin(), kTsvHeader.end(), '\t'),
          "a TSV row without the header's fields");
    const std::string_view json = one_line(out[2], 0, "a JSON result is not one line");

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
    check(!doc.HasParseError() && doc.IsObject(), "a JSON line does not parse as an object");
    check(json_text(doc, "status") == tsv_field(row, 2), "JSON and TSV give different statuses");
    check(as_tsv(json_text(doc, "call")) == tsv_field(row, 0), "JSON and TSV give different calls");
    check(as_tsv(json_text(doc, "answer")) == tsv_field(row, 1), "JSON and TSV give different answers");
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
