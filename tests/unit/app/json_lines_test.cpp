// A batch's JSON line keeps what follows the call and the answer from the
// first line with the same resolution. Checked against the plain path (the
// whole line written by the writer, every text escaped): for the rules'
// own resolutions, and for texts changed in place, where only their bytes
// tell them apart. Every line is valid JSON whatever the input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/result_format.h"

namespace tarven {
namespace {

std::string fast_line(std::string_view call, std::optional<std::string_view> answer, const Resolution& r) {
    std::string out;
    append_result_line(out, Format::json, call, answer, r);
    return out;
}

std::string plain_line(std::string_view call, std::optional<std::string_view> answer, const Resolution& r) {
    std::string out;
    append_json_line_escaping_every_text(out, call, answer, r);
    return out;
}

TEST(JsonLines, KeptTailsMatchThePlainWriterForTheRulesResolutions) {
    struct Call {
        const char* call;
        std::optional<const char*> answer;
    };
    // Every status, questions with and without lists, notes, refusals with
    // messages that start with a blank, regions with accented names.
    const Call calls[] = {
        {"CU2ABC", {}},   {"G3ABC", {}},    {"G3ABC", "41"},   {"G3ABC", "99"},  {"SM7ABC", {}},
        {"SM7ABC", "x"},  {"SM7ABC", "F"},  {"SM8RW", "J"},    {"ES0S/P", {}},   {"YO1KSB", {}},
        {"W1AW", {}},     {"IB1ABC", {}},   {"TO5ABC", {}},    {"DL1ABC", {}},   {"DL1ABC", "A01"},
        {"I1ABC", {}},    {"I1ABC", "TO"},  {"F5ABC", {}},     {"F5ABC", "75"},  {"EA1ABC", {}},
        {"OH0ABC", {}},   {"SP1ABC", {}},   {"OE1ABC", {}},    {"ON4ABC", {}},   {"PA3ABC", {}},
        {"EI2ABC", {}},   {"GM3ABC", {}},   {"EA8ABC", {}},    {"CT3ABC", {}},   {"SV9ABC", {}},
        {"IS0ABC", {}},   {"TK5ABC", {}},   {"FG5ABC", {}},    {"HB9ABC", {}},   {"LA1ABC", {}},
    };
    std::vector<std::string> fast, plain;
    // Twice over: the first round writes the tails, the second takes them.
    for (int round = 0; round < 2; ++round) {
        for (const Call& c : calls) {
            SCOPED_TRACE(c.call);
            std::optional<std::string_view> answer;
            if (c.answer) answer = *c.answer;
            const Resolution r = resolve(c.call, answer);
            // The same resolution under other calls and answers.
            for (std::string_view call : {std::string_view(c.call), std::string_view("X\"Y\\Z")}) {
                EXPECT_EQ(fast_line(call, answer, r), plain_line(call, answer, r));
                EXPECT_EQ(fast_line(call, std::nullopt, r), plain_line(call, std::nullopt, r));
            }
        }
    }
}

// A resolution whose texts lie in buffers the test changes in place: a
// tail found by where a text lies, or by its length, or without any one
// field, would be the old one.
TEST(JsonLines, AResolutionChangedInPlaceGetsItsOwnTail) {
    std::string country = "Somewhere";
    std::string validity = "Somewhere: contacts are valid from 1st May 2004";
    std::string note = "A note";
    std::string prompt = "Please insert the code: ";
    std::string message = " This call seems to be wrong, please check.";
    std::vector<std::string> list_texts = {"AB Alba", "CD Cedar"};
    std::vector<std::string_view> list(list_texts.begin(), list_texts.end());

    auto base = [&] {
        Resolution r;
        r.call = "AB1CD";
        r.status = Status::refused;
        r.country = country;
        r.valid_from = {2004, 5, 1};
        r.validity = {validity};
        r.notes = {note};
        r.question = Question{prompt, AnswerKind::text, Topic::county};
        r.question_list = list;
        r.messages = {message};
        return r;
    };
    struct Change {
        const char* what;
        std::function<void(Resolution&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Resolution&) {}},
        {"a byte of the country", [&](Resolution&) { country[0] = 'N'; }},
        {"a quote in the validity line", [&](Resolution&) { validity[3] = '"'; }},
        {"a control byte in the note", [&](Resolution&) { note[1] = '\x01'; }},
        {"the prompt's last byte", [&](Resolution&) { prompt.back() = '?'; }},
        {"a list line's byte", [&](Resolution&) { list_texts[1][0] = 'X'; }},
        {"a list line shorter in place",
         [&](Resolution& r) {
             list[1] = std::string_view(list_texts[1]).substr(0, 3);
             r.question_list = list;
         }},
        {"the message without its blank", [&](Resolution& r) { r.messages = {std::string_view(message).substr(1)}; }},
        {"a backslash in the message", [&](Resolution&) { message[5] = '\\'; }},
        {"a code page 850 byte in the country", [&](Resolution&) { country[1] = '\x87'; }},
        {"the status", [](Resolution& r) { r.status = Status::needs_answer; }},
        {"the topic", [](Resolution& r) { r.question->topic = Topic::province; }},
        {"no question", [](Resolution& r) { r.question.reset(); }},
        {"the date", [](Resolution& r) { r.valid_from.day = 2; }},
        {"placed in a region", [](Resolution& r) {
             r.status = Status::placed;
             r.region = 111;
         }},
        {"another region", [](Resolution& r) {
             r.status = Status::placed;
             r.region = 112;
         }},
        {"a second message", [&](Resolution& r) { r.messages.push_back(note); }},
        {"no notes", [](Resolution& r) { r.notes = {}; }},
    };
    // Each change after the base has been written, so that its tail is kept.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const Resolution before = base();
        ASSERT_EQ(fast_line("AB1CD", "x", before), plain_line("AB1CD", "x", before));
        Resolution after = base();
        c.apply(after);
        EXPECT_EQ(fast_line("AB1CD", "x", after), plain_line("AB1CD", "x", after));
        // The buffers back as they were for the next change.
        country = "Somewhere";
        validity = "Somewhere: contacts are valid from 1st May 2004";
        note = "A note";
        prompt = "Please insert the code: ";
        message = " This call seems to be wrong, please check.";
        list_texts = {"AB Alba", "CD Cedar"};
        list.assign(list_texts.begin(), list_texts.end());
    }
}

TEST(JsonLines, EveryLineIsOneValidJsonObjectWhateverTheInput) {
    std::mt19937 random(33);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 12);
    const Resolution kinds[] = {resolve("G3ABC", "41"), resolve("SM7ABC", "x"), resolve("W1AW")};
    for (int i = 0; i < 2000; ++i) {
        std::string call, answer;
        for (int n = length(random); n > 0; --n) call += static_cast<char>(byte(random));
        for (int n = length(random); n > 0; --n) answer += static_cast<char>(byte(random));
        const Resolution& r = kinds[i % 3];
        const std::string line = fast_line(call, answer, r);
        ASSERT_EQ(line.back(), '\n');
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        EXPECT_EQ(json["status"], std::string(status_name(r.status)));
        EXPECT_EQ(line, plain_line(call, answer, r));
    }
}

}  // namespace
}  // namespace tarven
