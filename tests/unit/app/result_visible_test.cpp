// What a call or an answer from the user holds reaches the terminal only
// as text: control characters in the text and TSV results of a call or a
// batch line are shown as \xNN; JSON escapes them itself.
#include <gtest/gtest.h>

#include <string>

#include "app/result_format.h"

namespace tarven {
namespace {

struct Case {
    const char* name;
    std::string call, answer;
    std::string shown_call, shown_answer;
};

TEST(ResultVisible, ControlCharactersOfTheInputAreShownAsEscapes) {
    const Case cases[] = {
        {"EscapeInTheCall", "G\x1b[2JABC", "41", "G\\x1B[2JABC", "41"},
        {"DelAndBellInTheAnswer", "G3ABC", "4\x7f\a1", "G3ABC", "4\\x7F\\x071"},
        {"C1InUtf8", "DL1\xc2\x85" "AB", "c", "DL1\\x85AB", "c"},
        // Not UTF-8: U+FFFD, as for every byte that is not.
        {"LoneC1Byte", "DL1\x9b" "AB", "c", "DL1\xef\xbf\xbd" "AB", "c"},
    };
    for (const Case& c : cases) {
        const Resolution r = resolve(c.call, c.answer);
        std::string text, tsv, json;
        append_result_line(text, Format::text, c.call, c.answer, r);
        append_result_line(tsv, Format::tsv, c.call, c.answer, r);
        append_result_line(json, Format::json, c.call, c.answer, r);
        EXPECT_EQ(text.rfind(c.shown_call + " " + c.shown_answer + ":", 0), 0u) << c.name << ": " << text;
        EXPECT_EQ(tsv.rfind(c.shown_call + "\t" + c.shown_answer + "\t", 0), 0u) << c.name << ": " << tsv;
        for (const std::string* line : {&text, &tsv}) {
            for (char ch : *line) EXPECT_FALSE(ch == '\x1b' || ch == '\x7f' || ch == '\a') << c.name;
            EXPECT_EQ(line->find("\xc2\x85"), std::string::npos) << c.name;
        }
        // JSON keeps the bytes, escaped by its writer.
        EXPECT_EQ(json.find("\\x"), std::string::npos) << c.name << ": " << json;
    }
}

}  // namespace
}  // namespace tarven
